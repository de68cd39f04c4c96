-- Timed calls: N calls pending at once in a timer queue (a binary heap,
-- ordered by time then posting order), half of them methods of 100 objects,
-- half plain functions, a third moved once (cancelled and posted again),
-- all of them firing; the clock advances 32 ms a frame.  The checksum folds
-- in the firing order.  N = 20,000 times the size.
local heap, posted = {}, 0

local function earlier(a, b)
   return a.time < b.time or (a.time == b.time and a.seq < b.seq)
end

local function push(event)
   posted = posted + 1
   event.seq = posted
   local i = #heap + 1
   heap[i] = event
   while i > 1 do
      local parent = i // 2
      if not earlier(heap[i], heap[parent]) then
         break
      end
      heap[i], heap[parent] = heap[parent], heap[i]
      i = parent
   end
   return event
end

local function pop()
   local top, last = heap[1], heap[#heap]
   heap[#heap] = nil
   local n = #heap
   if n > 0 then
      heap[1] = last
      local i = 1
      while true do
         local child = 2 * i
         if child > n then
            break
         end
         if child < n and earlier(heap[child + 1], heap[child]) then
            child = child + 1
         end
         if not earlier(heap[child], heap[i]) then
            break
         end
         heap[i], heap[child] = heap[child], heap[i]
         i = child
      end
   end
   return top
end

local now = 0
local function schedule(ms, fn, ...)
   return push({ time = now + ms, fn = fn, args = table.pack(...) })
end
local function cancel(event)
   event.cancelled = true
end

local total, fired, hash = 0, 0, 0
local function fire(i)
   hash = (hash * 31 + i) % 1000003
   fired = fired + 1
end

local Ticker = {}
Ticker.__index = Ticker
function Ticker:tick(i)
   fire(i)
end
local function ring(i)
   fire(i)
end
local function callMethod(object, method, ...)
   object[method](object, ...)
end

local tickers, events = {}, {}
local function post(i, ms)
   if i % 2 == 0 then
      events[i] = schedule(ms, callMethod, tickers[i % 100], "tick", i)
   else
      events[i] = schedule(ms, ring, i)
   end
end

local function run(n)
   for t = 0, 99 do
      tickers[t] = setmetatable({}, Ticker)
   end
   total = n
   for i = 0, n - 1 do
      post(i, (i * 7919) % 1000 + 1)
   end
   for i = 0, n - 1, 3 do
      cancel(events[i])
      post(i, (i * 104729) % 1000 + 1)
   end
   while fired < total do
      now = now + 32
      while heap[1] and heap[1].time <= now do
         local event = pop()
         if not event.cancelled then
            event.fn(table.unpack(event.args, 1, event.args.n))
         end
      end
   end
   return hash
end
print("checksum " .. run(20000 * (tonumber(arg[1]) or 1)))
