// Market: merchants in a SimSet trade goods at prices in cents kept per
// good in $Market::price[%good]; every sale is written to a ledger as a
// tab-separated record ("buyer<TAB>good<TAB>qty<TAB>cost") and the day's
// report reads the records back with getField and totals them per
// merchant, printing prices as dollars with mFloatLength.
// 8 merchants times the size, 40 days of 12 trades each.
$Market::goods = "grain" TAB "salt" TAB "cloth" TAB "iron" TAB "wine" TAB "wax";

function Market::roll(%this)
{
   %this.seed = (%this.seed * 1103 + 12345) % 32768;
   return %this.seed;
}

function Merchant::buy(%this, %good, %qty)
{
   %unit = $Market::price[%good];
   %cost = mFloor((%qty * %unit * (100 + %this.margin) + 50) / 100);
   if (%cost > %this.cents)
      return 0;
   %this.cents -= %cost;
   %this.stock[%good] += %qty;
   $Market::ledger[$Market::entries] = %this.getName() TAB %good TAB %qty TAB %cost;
   $Market::entries++;
   %unit += mFloor(%unit * %qty / 200) + 1;
   $Market::price[%good] = %unit > 1500 ? 1500 : %unit;
   return %cost;
}

function Merchant::sell(%this, %good)
{
   %qty = %this.stock[%good];
   if (%qty <= 0)
      return 0;
   if (%qty > 5)
      %qty = 5;
   %unit = $Market::price[%good];
   %this.cents += mFloor(%qty * %unit * 9 / 10);
   %this.stock[%good] -= %qty;
   %unit -= mFloor(%unit * %qty / 300);
   $Market::price[%good] = %unit < 10 ? 10 : %unit;
   return %qty;
}

function report(%day)
{
   %text = "";
   for (%i = 0; %i < Merchants.getCount(); %i++)
   {
      %m = Merchants.getObject(%i);
      %spent[%m.getName()] = 0;
   }
   for (%e = 0; %e < $Market::entries; %e++)
   {
      %record = $Market::ledger[%e];
      %spent[getField(%record, 0)] += getField(%record, 3);
   }
   for (%i = 0; %i < Merchants.getCount(); %i++)
   {
      %name = Merchants.getObject(%i).getName();
      %text = %text @ %name @ "=" @ mFloatLength(%spent[%name] / 100, 2) @ " ";
   }
   return strlen(%text) + %day * 7;
}

function run(%size)
{
   new ScriptObject(Market) { seed = 5; };
   new SimSet(Merchants);
   %goodCount = getFieldCount($Market::goods);
   for (%g = 0; %g < %goodCount; %g++)
      $Market::price[getField($Market::goods, %g)] = 100 + %g * 35;
   for (%i = 0; %i < 8 * %size; %i++)
      Merchants.add(new ScriptObject("Trader" @ %i) { class = Merchant; cents = 50000; margin = %i % 5; });
   $Market::entries = 0;
   %sum = 0;
   for (%day = 0; %day < 40; %day++)
   {
      for (%t = 0; %t < 12 * %size; %t++)
      {
         %m = Merchants.getObject(Market.roll() % Merchants.getCount());
         %good = getField($Market::goods, Market.roll() % %goodCount);
         if (Market.roll() % 3 == 0)
            %sum += %m.sell(%good);
         else
            %sum += %m.buy(%good, 1 + Market.roll() % 6) % 1000;
      }
      %sum = (%sum + report(%day)) % 1000003;
   }
   %worth = 0;
   for (%i = 0; %i < Merchants.getCount(); %i++)
      %worth = (%worth * 3 + Merchants.getObject(%i).cents) % 1000003;
   while (Merchants.getCount() > 0)
      Merchants.getObject(0).delete();
   return %sum @ " " @ %worth @ " " @ $Market::entries;
}

echo("checksum " @ run($size $= "" ? 1 : $size));
