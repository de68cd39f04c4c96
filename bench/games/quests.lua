-- Quests: every turn a player is offered a quest whose text is filled in
-- from a template, finds some loot, and hands in what the quest asks for
-- when the bag holds enough.  The bag counts items in a table, keeping the
-- order they came in; the journal keeps the last eight lines.  4 players
-- times the size, 300 turns.
local items = { "apple", "rope", "lamp", "herb", "sword", "scroll", "gem", "bread" }
local npcs = { "Mara", "Tobin", "Ilse", "Brann", "Odo" }
local towns = { "Ashford", "Greyhill", "Millbrook" }
local templates = {
   [0] = "Bring {n} {item} to {npc} in {town}",
   "{npc} of {town} wants {n} {item}",
   "Find {n} {item} for {npc}",
}

local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end

local Bag = {}
Bag.__index = Bag
function Bag.new()
   return setmetatable({ counts = {}, order = {} }, Bag)
end
function Bag:count(item)
   return self.counts[item] or 0
end
function Bag:add(item, n)
   local have = self.counts[item]
   if not have then
      self.order[#self.order + 1] = item
      have = 0
   end
   self.counts[item] = have + n
end
function Bag:list()
   local words = {}
   for i, item in ipairs(self.order) do
      words[i] = item .. ":" .. self.counts[item]
   end
   return table.concat(words, " ")
end

local Player = {}
Player.__index = Player

function Player:takeTurn(turn)
   local item = items[nextRandom() % 8 + 1]
   local n = 1 + nextRandom() % 4
   local npc = npcs[nextRandom() % 5 + 1]
   local fields = { n = n, item = item, npc = npc, town = towns[nextRandom() % 3 + 1] }
   local text = templates[turn % 3]:gsub("{(%a+)}", fields)
   self.bag:add(items[nextRandom() % 8 + 1], 1 + nextRandom() % 3)
   local line
   if self.bag:count(item) >= n then
      self.bag:add(item, -n)
      self.gold = self.gold + n * 5 + #npc
      line = "Done: " .. text
   else
      line = "Open: " .. text
   end
   self.journal = self.journal .. line .. "\n"
   self.lines = self.lines + 1
   if self.lines > 8 then
      self.journal = self.journal:sub(self.journal:find("\n", 1, true) + 1)
      self.lines = self.lines - 1
   end
   return #line
end

local function run(count)
   seed = 13
   local players = {}
   for p = 1, count do
      players[p] = setmetatable({ bag = Bag.new(), gold = 0, journal = "", lines = 0 }, Player)
   end
   local letters = 0
   for turn = 0, 299 do
      for p = 1, count do
         letters = (letters + players[p]:takeTurn(turn)) % 1000003
      end
   end
   local gold, journal = 0, 0
   for p = 1, count do
      local player = players[p]
      gold = (gold + player.gold) % 1000003
      journal = (journal + #player.journal + ((player.journal:find("Mara", 1, true) or 0) - 1)) % 1000003
   end
   return letters .. " " .. gold .. " " .. journal .. " " .. players[1].bag:list()
end

print("checksum " .. run(4 * (tonumber(arg[1]) or 1)))
