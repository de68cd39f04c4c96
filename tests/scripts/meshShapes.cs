// Mesh shapes: a health bar, a badge and a trail set up from script, their settings read back.
new qelSceneGraph(Stage);
new m2dPercentQuad(Health) { scenegraph = Stage; Position = "0 0"; Size = "40 6"; };
new m2dQuad(Frame) { scenegraph = Stage; Size = "44 10"; };
new m2dTriangle(Badge) { scenegraph = Stage; };
new m2dDisk(Coin) { scenegraph = Stage; };
new m2dEllipse(Halo) { scenegraph = Stage; };
new m2dArc(Gauge) { scenegraph = Stage; };
new m2dLineStrip(Trail) { scenegraph = Stage; };

echo("defaults ", Frame.getRender(), " ", Frame.getFillColourMode(), " ", Frame.getLineColorMode(), " ",
     Frame.getLineWidth(), " ", Badge.getLineWidth(), " ", Coin.getAccuracy(), " ", Halo.getInnerRadius(), " ",
     Gauge.getStartAngle(), " ", Gauge.getSweepAngle(), " ", Frame.getBlendColourLine());
echo("bar ", Health.getLineBounding(), " ", Health.getStartSide(), " ", Health.getPercent(),
     " badge ", Badge.getSide(0), Badge.getSide(1), Badge.getSide(2), " trail ", Trail.getColourMode(), " ",
     Trail.getLineWidth(), " ", Trail.getColourStart());

// Mode names ignore case; an unknown one is NONE, after a warning listing the names.
Frame.setFillColourMode(gradient);
Frame.setLineColourMode("Raise");
echo("modes ", Frame.getFillColorMode(), " ", Frame.getLineColourMode());
Frame.setFillColorMode(sparkle);
echo("unknown mode ", Frame.getFillColourMode());

// Colour texts: three or four integers, each kept to its low eight bits.
Frame.setBlendColourLine("255 0 0");
echo("line ", Frame.getBlendColourLine());
Frame.setColorLine("255 0");
echo("short text keeps ", Frame.getColorLine());
Frame.setColorLine("300 -1 256 128");
echo("wrapped ", Frame.getBlendColourLine());

// Gradient indexes run over each kind's own colours.
Frame.setBlendColourFillGradient("10 20 30", 3);
Badge.setColorFillGradient("10 20 30", 3);
Badge.setColorFillGradient("40 50 60", 2);
Coin.setBlendColourFillGradient("10 20 30", 2);
Halo.setBlendColorFillGradient("10 20 30", 2);
Gauge.setColorFillGradient("70 80 90", 1);
echo("gradients ", Frame.getBlendColorFillGradient(3), " | ", Badge.getColorFillGradient(3), " | ",
     Badge.getColorFillGradient(2), " | ", Coin.getBlendColourFillGradient(2), " | ",
     Halo.getBlendColourFillGradient(-1), " | ", Gauge.getBlendColorFillGradient(1));
Coin.setBlendColourFillGradient("1 2", 0);
Badge.setBlendColourLineGradient("9", 0);

// The quad's raise and drop colours are its line gradient colours 0 and 1.
Frame.setBlendColourLineRaise("200 200 0");
Frame.setColorLineDrop("50 50 50 100");
echo("raise ", Frame.getColorLineGradient(0), " drop ", Frame.getBlendColourLineGradient(1), " ",
     Frame.getColorLineRaise(), " ", Frame.getBlendColourLineDrop());
Frame.setColorLineRaise("1");

// Range guards.
Health.setPercent(1.5);
Health.setPercent(-0.1);
echo("percent kept ", Health.getPercent());
Health.setPercent(0);
echo("percent ", Health.getPercent());
Health.setPercent(1);
Health.setStartSide(4);
Health.setStartSide(-1);
echo("percent ", Health.getPercent(), " side ", Health.getStartSide());
Health.setStartSide(2);
Badge.setSide(3, 1);
Badge.setSide(0, 8);
Badge.setSide(1, 7);
echo("side ", Health.getStartSide(), " anchors ", Badge.getSide(0), Badge.getSide(1), Badge.getSide(2),
     " outside ", Badge.getSide(3));

// Angles are degrees here, radians inside.
Gauge.setStartAngle(90);
Gauge.setSweepAngle(-45);
echo("angles ", Gauge.getStartAngle(), " ", Gauge.getSweepAngle());

// The line strip: "getColorLine" is its start colour; the end colour's extra argument is ignored.
Trail.setColorStart("0 255 0");
Trail.setColourEnd("255 0 0", "ignored");
echo("trail ", Trail.getColorLine(), " end ", Trail.getColourEnd("ignored"), " ", Trail.getColorEnd());
Trail.setColorMode(drop);
Trail.setColourStart("0 0");
echo("trail mode ", Trail.getColorMode(), " start kept ", Trail.getColourStart());
Trail.setColorEnd("");
Trail.legalPoint(0);

// Copies and reloads carry the scene object's state only.
Frame.setRender(0);
%copy = Frame.clone();
echo("clone ", %copy.getClassName(), " ", %copy.getSize(), " ", %copy.getRender(), " ", %copy.getFillColourMode(),
     " ", %copy.getColorLine());
echo("render ", Frame.getRenderQuad());
Stage.delete();
