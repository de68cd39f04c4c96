-- A text adventure: players type commands ("Go North", "take the lamp",
-- "drop key", "look", "open the chest", ...) that a parser takes apart
-- and sends to the verb's handler.  Rooms are tables with exits by
-- direction and a list of items; the answers are texts, and their lengths
-- are summed.  3 players times the size, 900 commands each.
local commands = {
   "go north", "Go South", "take the lamp", "TAKE KEY", "drop lamp", "look", "inventory", "go east",
   "  go west ", "open the chest", "take bread", "drop the key", "get map", "go up", "go down", "xyzzy",
   "drop bread",
}

local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end

local rooms
local function makeRooms()
   rooms = {
      Hall = { title = "great hall", items = { "lamp" }, exits = { north = "Tower", south = "Cellar", east = "Kitchen" } },
      Tower = { title = "tower top", items = { "map" }, exits = { south = "Hall", down = "Hall" } },
      Cellar = { title = "damp cellar", items = { "key" }, exits = { north = "Hall", up = "Hall", west = "Garden" } },
      Kitchen = { title = "kitchen", items = { "bread", "knife" }, exits = { west = "Hall", east = "Garden" } },
      Garden = { title = "walled garden", items = { "rose" }, exits = { west = "Kitchen", down = "Cellar" } },
   }
end

local function find(list, word)
   for i = 1, #list do
      if list[i] == word then
         return i
      end
   end
   return nil
end

local function listed(list, none)
   if #list == 0 then
      return none
   end
   return table.concat(list, " ")
end

local verbs = {}
function verbs.go(player, rest)
   local nextRoom = rooms[player.room].exits[rest]
   if not nextRoom then
      return "You can't go " .. rest .. " from here."
   end
   player.room = nextRoom
   player.moves = player.moves + 1
   return "You are in the " .. rooms[nextRoom].title .. "."
end
function verbs.take(player, rest)
   local items = rooms[player.room].items
   local at = find(items, rest)
   if not at then
      return "There is no " .. rest .. " here."
   end
   table.remove(items, at)
   player.carry[#player.carry + 1] = rest
   return "Taken: " .. rest .. "."
end
verbs.get = verbs.take
function verbs.drop(player, rest)
   local at = find(player.carry, rest)
   if not at then
      return "You have no " .. rest .. "."
   end
   table.remove(player.carry, at)
   local items = rooms[player.room].items
   items[#items + 1] = rest
   return "Dropped: " .. rest .. "."
end
function verbs.look(player)
   local room = rooms[player.room]
   return "The " .. room.title .. ": " .. listed(room.items, "nothing here") .. "."
end
function verbs.inventory(player)
   return "You carry: " .. listed(player.carry, "nothing") .. "."
end
verbs.i = verbs.inventory
function verbs.open(player, rest)
   if rest ~= "chest" or player.room ~= "Cellar" then
      return "There is no " .. rest .. " to open."
   end
   if not find(player.carry, "key") then
      return "The chest is locked."
   end
   player.gold = player.gold + 5
   return "You find 5 gold."
end

local function command(player, line)
   local verb, rest = line:lower():match("^%s*(%S*)%s*(.-)%s*$")
   rest = rest:gsub("^the%s+", "")
   local handler = verbs[verb]
   if not handler then
      return "I don't know how to " .. verb .. "."
   end
   return handler(player, rest)
end

local function run(count)
   seed = 17
   makeRooms()
   local players = {}
   for p = 1, count do
      players[p] = { room = "Hall", carry = {}, gold = 0, moves = 0 }
   end
   local letters = 0
   for turn = 1, 900 do
      for p = 1, count do
         letters = (letters + #command(players[p], commands[nextRandom() % #commands + 1])) % 1000003
      end
   end
   local gold, moves = 0, 0
   for p = 1, count do
      gold = gold + players[p].gold
      moves = moves + players[p].moves
   end
   local names = { "Hall", "Tower", "Cellar", "Kitchen", "Garden" }
   local parts = {}
   for i, name in ipairs(names) do
      parts[i] = table.concat(rooms[name].items, " ")
   end
   return letters .. " " .. gold .. " " .. moves .. " " .. table.concat(parts, "/")
end

print("checksum " .. run(3 * (tonumber(arg[1]) or 1)))
