-- A* on a grid, the counterpart of astar.cs: side x side cells, searched
-- `searches` times corner to corner, or around a wall with a gap in the top
-- row (wall = 1).  The open list is a binary heap ordered by f, equal f
-- leaving in the order pushed as in the engine's search, so both find the
-- same path; with "plain" it is ordered by f alone, as a short A* usually
-- is: the path is as long, but ties leave in the heap's order, which on an
-- open grid goes straight for the goal and visits far fewer cells.  The
-- path is a list of "col row" texts, start first.
--
--    lua5.4 astar.lua <side> <searches> <wall 0|1> [plain]
local n, searches, wall = tonumber(arg[1]), tonumber(arg[2]), arg[3] == "1"
local plain = arg[4] == "plain"
local walkable = {}
for r = 0, n - 1 do
   for c = 0, n - 1 do
      walkable[r * n + c] = not (wall and c == n // 2 and r > 0)
   end
end

local before = function(a, b)
   return a.f < b.f or (a.f == b.f and a.seq < b.seq)
end
if plain then
   before = function(a, b) return a.f < b.f end
end
local function push(heap, node)
   local i = #heap + 1
   heap[i] = node
   while i > 1 do
      local up = i // 2
      if not before(heap[i], heap[up]) then break end
      heap[i], heap[up] = heap[up], heap[i]
      i = up
   end
end
local function pop(heap)
   local top, last = heap[1], #heap
   heap[1], heap[last] = heap[last], nil
   local i = 1
   while true do
      local least, l, r = i, i * 2, i * 2 + 1
      if l < last and before(heap[l], heap[least]) then least = l end
      if r < last and before(heap[r], heap[least]) then least = r end
      if least == i then break end
      heap[i], heap[least] = heap[least], heap[i]
      i = least
   end
   return top
end

local steps = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}}
local function findPath(sr, sc, gr, gc)
   local heap, closed, seq = {}, {}, 1
   push(heap, {f = 0, g = 0, seq = 0, r = sr, c = sc})
   while #heap > 0 do
      local cur = pop(heap)
      if cur.r == gr and cur.c == gc then
         local reversed, path = {}, {}
         while cur do
            reversed[#reversed + 1] = cur.c .. " " .. cur.r
            cur = cur.parent
         end
         for i = #reversed, 1, -1 do path[#path + 1] = reversed[i] end
         return path
      end
      local key = cur.r * n + cur.c
      if not closed[key] then
         closed[key] = cur
         for _, step in ipairs(steps) do
            local r, c = cur.r + step[1], cur.c + step[2]
            if r >= 0 and r < n and c >= 0 and c < n and walkable[r * n + c] then
               local g, old = cur.g + 1, closed[r * n + c]
               if not old then
                  push(heap, {f = g + math.abs(c - gc) + math.abs(r - gr), g = g, seq = seq, r = r, c = c, parent = cur})
                  seq = seq + 1
               elseif g < old.g then
                  old.parent, old.g = cur, g
               end
            end
         end
      end
   end
   return {}
end

local startRow = wall and n - 1 or 0
local total, cells = 0, 0
for i = 1, searches do
   local path = findPath(startRow, 0, n - 1, n - 1)
   total = total + #path
   if i == searches then
      for _, cell in ipairs(path) do
         local col, row = cell:match("(%d+) (%d+)")
         cells = (cells + tonumber(col) * 7 + tonumber(row) * 13) % 1000000
      end
   end
end
print("checksum " .. total)
print("cells " .. cells)
