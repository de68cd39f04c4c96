-- generate.lua -- writes the "many functions" benchmark in both languages:
-- 5,000 small functions, each called once, their results summed.
--    lua5.4 generate.lua <out.cs> <out.lua>
local count = 5000
local cs = assert(io.open(arg[1], "w"))
local lua = assert(io.open(arg[2], "w"))
cs:write("// Generated: ", count, " functions compiled, then each called once.\n")
lua:write("-- Generated: ", count, " functions compiled, then each called once.\n")
for i = 1, count do
   cs:write(string.format("function gen%d(%%x)\n{\n   %%y = %%x * %d + %d;\n   if (%%y %% 2 == 0)\n      return %%y / 2;\n   return %%y - %d;\n}\n", i, i % 7 + 1, i, i % 13))
   lua:write(string.format("function gen%d(x)\n   local y = x * %d + %d\n   if y %% 2 == 0 then return y // 2 end\n   return y - %d\nend\n", i, i % 7 + 1, i, i % 13))
end
cs:write("function runAll()\n{\n   %sum = 0;\n")
lua:write("function runAll()\n   local sum = 0\n")
for i = 1, count do
   cs:write(string.format("   %%sum = (%%sum + gen%d(%d)) %% 1000003;\n", i, i))
   lua:write(string.format("   sum = (sum + gen%d(%d)) %% 1000003\n", i, i))
end
cs:write("   return %sum;\n}\necho(\"checksum \" @ runAll());\n")
lua:write("   return sum\nend\nprint(\"checksum \" .. runAll())\n")
cs:close()
lua:close()
