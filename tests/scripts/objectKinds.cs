// 2D object kinds from script: path nodes and attachments, trigger switches, shape vertices, scroller and chunked-sprite arguments.
new qelSceneGraph(Scene);
new qelPath(Track) { scenegraph = Scene; pathType = "catmull"; };
new qelSceneObject(Mover) { scenegraph = Scene; };
echo("nodes ", Track.addNode("0 0"), Track.addNode("10 0", -1, 4, 90), Track.addNode("5 5", 0), " type ", Track.getPathType());
echo("node 0 ", Track.getNode(0), " / node 99 ", Track.getNode(99));
Track.attachObject(Mover, 20);
echo("attached ", Track.getAttachedObjectCount(), " ", Track.getAttachedObject(0) == Mover.getId(), " ", Track.getAttachedObject(5));
echo("defaults ", Track.getStartNode(Mover), " ", Track.getEndNode(Mover), " ", Track.getSpeed(Mover), " ",
     Track.getMoveForward(Mover), " ", Track.getOrient(Mover), " ", Track.getLoops(Mover), " ", Track.getFollowMode(Mover));
Track.setFollowMode(Mover, "reverse"); Track.setLoops(Mover, 3); Track.setEndNode(Mover, 7);
echo("changed ", Track.getFollowMode(Mover), " ", Track.getLoops(Mover), " ", Track.getEndNode(Mover), " at ", Mover.getPosition());
Track.attachObject(Nobody, 1);
Track.detachObject(Mover);
echo("detached ", Track.getAttachedObjectCount(), " ", Track.getSpeed(Mover), " ", Track.getFollowMode(Mover));
Track.clear();
echo("cleared ", Track.getNodeCount());

new qelTrigger(Gate) { scenegraph = Scene; };
Gate.setStayCallback(); Gate.setLeaveCallback(false);
echo("trigger ", Gate.getEnterCallback(), Gate.getStayCallback(), Gate.getLeaveCallback());

new qelShapeVector(Shape) { scenegraph = Scene; PolyList = "-1 -1 1 -1 0 1"; };
echo("shape ", Shape.getPoly());
Shape.setPolyCustom(2, "0 0 1");

new qelScroller(Back) { scenegraph = Scene; };
Back.setScroll("3 4"); Back.setScrollY(-1);
echo("scroll ", Back.getScrollX(), " ", Back.getScrollY());
Back.setScroll(1, 2, 3);
new qelChunkedSprite(Picture) { scenegraph = Scene; };
echo("no image ", Picture.setChunkedImage(""));
