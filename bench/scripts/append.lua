-- Appending to a text: a log of 500 records times the size built with
-- log = log .. record, each record made of a few numbers; its length and
-- a few of its characters are the checksum.
local function run(count)
   local log = ""
   for i = 0, count - 1 do
      local record = "frame " .. i .. ": score " .. (i * 7) % 1000 .. "\n"
      log = log .. record
   end
   local length = #log
   local sum = 0
   for k = 1, 63 do
      local at = k * 2711 % length
      sum = (sum * 3 + (("0123456789"):find(log:sub(at + 1, at + 1), 1, true) or 0)) % 1000003
   end
   return sum .. " " .. length
end
print("checksum " .. run(500 * (tonumber(arg[1]) or 1)))
