-- Crafting: recipes in a table by the item they make, each listing what it
-- needs; players keep their counts in inv.have[item].  Every turn each
-- player gathers raw goods and tries to make the item it wants, first
-- making one missing part when that part has a recipe of its own.
-- 6 players times the size, 800 turns.
local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end

local recipes = {}
local function addRecipe(item, yield, ...)
   local needs = { ... }
   recipes[item] = { makes = item, yield = yield, needs = needs }
end

local function missing(recipe, inv)
   local needs = recipe.needs
   for w = 1, #needs, 2 do
      local part = needs[w]
      if (inv.have[part] or 0) < needs[w + 1] then
         return part
      end
   end
   return nil
end

local function make(recipe, inv)
   local needs, have = recipe.needs, inv.have
   for w = 1, #needs, 2 do
      have[needs[w]] = (have[needs[w]] or 0) - needs[w + 1]
   end
   have[recipe.makes] = (have[recipe.makes] or 0) + recipe.yield
   inv.made = inv.made + 1
end

local function gather(inv)
   local have = inv.have
   have.wood = (have.wood or 0) + 1 + nextRandom() % 3
   have.stone = (have.stone or 0) + nextRandom() % 2
   if nextRandom() % 3 == 0 then
      have.iron = (have.iron or 0) + 1
   end
end

local function tryCraft(inv, goal)
   local recipe = recipes[goal]
   local part = missing(recipe, inv)
   if not part then
      make(recipe, inv)
      return 1
   end
   local partRecipe = recipes[part]
   if partRecipe and not missing(partRecipe, inv) then
      make(partRecipe, inv)
      return 0
   end
   return -1
end

local function run(players)
   seed = 11
   addRecipe("plank", 2, "wood", 1)
   addRecipe("stick", 4, "plank", 1)
   addRecipe("nail", 8, "iron", 1)
   addRecipe("brick", 1, "stone", 2)
   addRecipe("frame", 1, "plank", 4, "nail", 4)
   addRecipe("tool", 1, "stick", 2, "iron", 1)
   addRecipe("crate", 1, "frame", 1, "nail", 8)
   addRecipe("wall", 1, "brick", 6, "plank", 2)
   addRecipe("sword", 1, "iron", 2, "stick", 1, "brick", 1)
   addRecipe("cart", 1, "crate", 2, "tool", 1, "stick", 4)
   local goals = { "plank", "stick", "frame", "tool", "crate", "wall", "sword", "cart", "nail", "brick" }
   local inventories = {}
   for p = 1, players do
      inventories[p] = { have = {}, made = 0 }
   end
   local made, stuck = 0, 0
   for turn = 1, 800 do
      for p = 1, players do
         local inv = inventories[p]
         gather(inv)
         local result = tryCraft(inv, goals[nextRandom() % #goals + 1])
         if result > 0 then
            made = made + 1
         elseif result < 0 then
            stuck = stuck + 1
         end
      end
   end
   local sum = 0
   for p = 1, players do
      local inv = inventories[p]
      for g = 1, #goals do
         sum = (sum * 7 + (inv.have[goals[g]] or 0)) % 1000003
      end
      sum = (sum + inv.have.wood + inv.made) % 1000003
   end
   return sum .. " " .. made .. " " .. stuck
end

print("checksum " .. run(6 * (tonumber(arg[1]) or 1)))
