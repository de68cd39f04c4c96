// The tree view from script: items, links, paths, removal, mirrored sets and selection callbacks.
new GuiControlProfile(TreeProfile) { };
new GuiTreeViewCtrl(Tree) { profile = TreeProfile; };
function Tree::onSelect(%this, %id) { echo("onSelect " @ %id); }
function Tree::onUnSelect(%this, %id) { echo("onUnSelect " @ %id); }
function Tree::onAddSelection(%this, %id) { echo("onAddSelection " @ %id.getName()); }

%fruit = Tree.insertItem(0, "Fruit", "f");
%apple = Tree.insertItem(%fruit, "Apple", "a");
%pear = Tree.insertItem(%fruit, "Pear", "p");
%veg = Tree.insertItem(0, "Veg");
echo("ids " @ %fruit SPC %apple SPC %pear SPC %veg);
echo("links " @ Tree.getChild(%fruit) SPC Tree.getNextSibling(%apple) SPC Tree.getParent(%pear) SPC Tree.getPrevSibling(%veg));
echo("path " @ Tree.getTextToRoot(%pear, " > "));
echo("value " @ Tree.getItemValue(%apple) @ " text " @ Tree.getItemText(%veg));
echo("find " @ Tree.findItemByName("Pear") SPC Tree.findItemByName("pear"));
Tree.moveItemDown(%apple);
echo("after moveItemDown " @ Tree.getChild(%fruit));
echo("edit " @ Tree.editItem(%pear, "Quince", "q") SPC Tree.getItemText(%pear));
echo("bad id " @ Tree.getItemText(99));

Tree.addChildSelectionByValue(%fruit, "A");
echo("selected " @ Tree.getSelectedItemList() @ "| count " @ Tree.getSelectedItemsCount());
Tree.selectItem(%apple, false);
echo("remove " @ Tree.removeItem(%fruit) @ " count " @ Tree.getItemCount());
echo("reused " @ Tree.insertItem(0, "Nuts"));

new SimGroup(Pantry) { new ScriptObject(Jam); new ScriptObject(Honey); };
Tree.open(Pantry);
echo("open count " @ Tree.getItemCount() @ " root shows " @ (Tree.getItemValue(Tree.getFirstRootItem()) == Pantry.getId()));
Tree.expandItem(Tree.getFirstRootItem());
Tree.buildVisibleTree(true);
echo("expanded count " @ Tree.getItemCount());
Tree.addSelection(Honey.getId());
echo("selected object is Honey " @ (Tree.getSelectedObject() == -1) SPC (Tree.findItemByObjectId(Honey.getId()) > 0));
Tree.clear();
echo("cleared " @ Tree.getItemCount() SPC isObject(Jam) SPC isObject(Pantry));
