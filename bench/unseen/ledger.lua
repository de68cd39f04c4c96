-- Market: merchants in a list trade goods at prices in cents kept per good;
-- every sale is written to a ledger as a tab-separated record and the
-- day's report reads the records back and totals them per merchant,
-- printing prices as dollars.  8 merchants times the size, 40 days of 12
-- trades each.
local floor, max, format = math.floor, math.max, string.format
local goods = { "grain", "salt", "cloth", "iron", "wine", "wax" }
local price, ledger, entries = {}, {}, 0
local market = { seed = 5 }

local function roll()
   market.seed = (market.seed * 1103 + 12345) % 32768
   return market.seed
end

local Merchant = {}
Merchant.__index = Merchant

function Merchant:buy(good, qty)
   local unit = price[good]
   local cost = floor((qty * unit * (100 + self.margin) + 50) / 100)
   if cost > self.cents then return 0 end
   self.cents = self.cents - cost
   self.stock[good] = (self.stock[good] or 0) + qty
   ledger[entries] = self.name .. "\t" .. good .. "\t" .. qty .. "\t" .. cost
   entries = entries + 1
   unit = unit + floor(unit * qty / 200) + 1
   price[good] = unit > 1500 and 1500 or unit
   return cost
end

function Merchant:sell(good)
   local qty = self.stock[good] or 0
   if qty <= 0 then return 0 end
   if qty > 5 then qty = 5 end
   local unit = price[good]
   self.cents = self.cents + floor(qty * unit * 9 / 10)
   self.stock[good] = self.stock[good] - qty
   price[good] = max(10, unit - floor(unit * qty / 300))
   return qty
end

local function report(merchants, day)
   local spent = {}
   for _, m in ipairs(merchants) do spent[m.name] = 0 end
   for e = 0, entries - 1 do
      local name, cost = ledger[e]:match("^([^\t]*)\t[^\t]*\t[^\t]*\t([^\t]*)")
      spent[name] = spent[name] + tonumber(cost)
   end
   local parts = {}
   for _, m in ipairs(merchants) do
      parts[#parts + 1] = m.name .. "=" .. format("%.2f", spent[m.name] / 100) .. " "
   end
   return #table.concat(parts) + day * 7
end

local function run(size)
   for g, good in ipairs(goods) do price[good] = 100 + (g - 1) * 35 end
   local merchants = {}
   for i = 0, 8 * size - 1 do
      merchants[#merchants + 1] = setmetatable({ name = "Trader" .. i, cents = 50000, margin = i % 5, stock = {} }, Merchant)
   end
   local sum = 0
   for day = 0, 39 do
      for t = 0, 12 * size - 1 do
         local m = merchants[roll() % #merchants + 1]
         local good = goods[roll() % #goods + 1]
         if roll() % 3 == 0 then
            sum = sum + m:sell(good)
         else
            sum = sum + m:buy(good, 1 + roll() % 6) % 1000
         end
      end
      sum = (sum + report(merchants, day)) % 1000003
   end
   local worth = 0
   for _, m in ipairs(merchants) do worth = (worth * 3 + m.cents) % 1000003 end
   return sum .. " " .. worth .. " " .. entries
end

print("checksum " .. run(tonumber(arg[1]) or 1))
