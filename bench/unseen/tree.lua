-- Scene tree: nodes are tables holding their children in a list and a
-- parent; each frame every node's world position is worked out from its
-- parent's by recursion, a few subtrees move to other parents, and nodes
-- are found by their path of names ("n3/n7/n2").  50 nodes times the size,
-- 60 frames.
local Node = {}
Node.__index = Node

function Node.new(tag, x, y)
   return setmetatable({ tag = tag, x = x, y = y, child = {}, children = 0 }, Node)
end

function Node:addChild(child)
   self.child[self.children] = child
   self.children = self.children + 1
   child.parent = self
end

function Node:removeChild(child)
   for i = 0, self.children - 1 do
      if self.child[i] == child then
         self.children = self.children - 1
         self.child[i] = self.child[self.children]
         self.child[self.children] = nil
         return true
      end
   end
   return false
end

function Node:place(px, py, depth)
   self.wx = px + self.x
   self.wy = py + self.y
   local total = self.wx * 3 + self.wy + depth
   for i = 0, self.children - 1 do
      total = total + self.child[i]:place(self.wx, self.wy, depth + 1)
   end
   return total % 1000003
end

function Node:isBelow(other)
   local n = self
   while n do
      if n == other then return true end
      n = n.parent
   end
   return false
end

function Node:find(path)
   local node = self
   for name in path:gmatch("[^/]+") do
      local nxt
      for i = 0, node.children - 1 do
         if node.child[i].tag == name then
            nxt = node.child[i]
            break
         end
      end
      node = nxt
      if not node then break end
   end
   return node
end

local function run(size)
   local count = 50 * size
   local root = Node.new("root", 0, 0)
   local nodes = { [0] = root }
   for i = 1, count - 1 do
      nodes[i] = Node.new("n" .. (i % 10), i % 7 - 3, i % 5)
      nodes[(i * 7 + 3) % i]:addChild(nodes[i])
   end
   local sum, found = 0, 0
   for frame = 0, 59 do
      sum = (sum + root:place(0, 0, 0)) % 1000003
      for m = 0, 2 do
         local node = nodes[1 + (frame * 31 + m * 17) % (count - 1)]
         local to = nodes[(frame * 13 + m * 29) % count]
         if not to:isBelow(node) then
            node.parent:removeChild(node)
            to:addChild(node)
         end
      end
      local target = nodes[1 + (frame * 11) % (count - 1)]
      local path = ""
      local n = target
      while n ~= root do
         path = path == "" and n.tag or n.tag .. "/" .. path
         n = n.parent
      end
      local hit = root:find(path)
      if hit then found = found + hit.x + 10 end
   end
   return sum .. " " .. found
end

print("checksum " .. run(tonumber(arg[1]) or 1))
