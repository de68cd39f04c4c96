-- Timed calls: <count> pending at once, half methods on 64 objects, half
-- global functions; every third rescheduled once (cancelled, then scheduled
-- again).  A frame loop advances time by 32 ms; the last call prints an
-- order checksum.  The queue is a binary heap keyed on (time, posting
-- order); cancelled entries are dropped when they reach the top.
--
--    lua5.4 bench/scripts/scheduleQueue.lua <count>
local count = tonumber(arg[1])

local heap, size = {}, 0
local pending = {}
local now, nextSeq = 0, 1

local function before(a, b)
   if a.time ~= b.time then return a.time < b.time end
   return a.seq < b.seq
end

local function schedule(delay, fn, a, b)
   local entry = { time = now + delay, seq = nextSeq, fn = fn, a = a, b = b }
   nextSeq = nextSeq + 1
   size = size + 1
   local i = size
   while i > 1 do
      local parent = i // 2
      if not before(entry, heap[parent]) then break end
      heap[i] = heap[parent]
      i = parent
   end
   heap[i] = entry
   pending[entry.seq] = entry
   return entry.seq
end

local function cancel(id)
   local entry = pending[id]
   if entry then
      entry.cancelled = true
      pending[id] = nil
   end
end

local function popTop()
   local top = heap[1]
   local last = heap[size]
   heap[size] = nil
   size = size - 1
   if size > 0 then
      local i = 1
      while true do
         local child = i * 2
         if child > size then break end
         if child < size and before(heap[child + 1], heap[child]) then child = child + 1 end
         if not before(heap[child], last) then break end
         heap[i] = heap[child]
         i = child
      end
      heap[i] = last
   end
   return top
end

local function advanceTo(time)
   while size > 0 and heap[1].time <= time do
      local entry = popTop()
      if not entry.cancelled then
         pending[entry.seq] = nil
         now = entry.time
         entry.fn(entry.a, entry.b)
      end
   end
   now = time
end

local fired, sum, running = 0, 0, true
local function fire(i)
   sum = (sum * 31 + i) % 1000003
   fired = fired + 1
   if fired == count then
      print("checksum " .. sum)
      running = false
   end
end

local Target = {}
Target.__index = Target
function Target:hit(i)
   fire(i)
end

local targets = {}
for k = 0, 63 do
   targets[k] = setmetatable({}, Target)
end

local function post(i, delay)
   if i % 2 == 0 then
      return schedule(delay, Target.hit, targets[i % 64], i)
   end
   return schedule(delay, fire, i)
end

local events = {}
for i = 0, count - 1 do
   events[i] = post(i, ((i % 3203) * 1999) % 3203)
end
for i = 0, count - 1, 3 do
   cancel(events[i])
   events[i] = post(i, ((i % 3203) * 2999 + 17) % 3203)
end
while running do
   advanceTo(now + 32)
end
