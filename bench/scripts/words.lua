-- Text walking: word by word through a sentence of 57 words with gmatch,
-- then every "the" found with string.find and read back with string.sub;
-- 200 passes times the size.
local function walk(text)
   local sum = 0
   for word in text:gmatch("%S+") do
      sum = sum + #word
      if word == "fox" then
         sum = sum + 100
      end
   end
   local at = text:find("the", 1, true)
   while at do
      if text:sub(at, at + 4) == "there" then
         sum = sum + 1000
      end
      sum = sum + at - 1
      at = text:find("the", at + 1, true)
   end
   return sum
end
local function run(passes)
   local text = "the quick brown fox jumps over the lazy dog while there is still light"
      .. " in the meadow and the farmer counts the sheep that wander along the old"
      .. " stone wall where the river bends toward the mill and the fox waits there"
      .. " for the night to fall so that the hens sleep before the dawn comes again"
   local sum = 0
   for _ = 1, passes do
      sum = (sum + walk(text)) % 1000000
   end
   return sum
end
print("checksum " .. run(200 * (tonumber(arg[1]) or 1)))
