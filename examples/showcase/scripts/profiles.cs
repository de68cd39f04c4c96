// profiles.cs -- the showcase's look: one font family, a cool grey-blue
// panel, dark ink, and a blue for whatever is chosen.

function Profiles::create()
{
   new GuiControlProfile(GuiDefaultProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 15;
      fontColor = "42 52 80";
      modal = true;
   };
   new GuiControlProfile(ScreenProfile)
   {
      opaque = true;
      fillColor = "30 42 74";
   };
   new GuiControlProfile(PanelProfile)
   {
      opaque = true;
      fillColor = "244 246 250";
      border = 1;
      borderColor = "120 132 160";
   };
   new GuiControlProfile(HeadingProfile : GuiDefaultProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 24;
   };
   new GuiControlProfile(LabelProfile : GuiDefaultProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 13;
      fontColor = "90 100 128";
   };
   new GuiControlProfile(StatusProfile : GuiDefaultProfile)
   {
      fontSize = 14;
      fontColor = "40 120 70";
   };
   new GuiControlProfile(ButtonProfile : GuiDefaultProfile)
   {
      opaque = true;
      border = 1;
      fillColor = "220 228 244";
      fillColorHL = "180 200 240";
      borderColor = "90 110 160";
      borderColorHL = "47 111 208";
      fontColorHL = "20 60 150";
      justify = "center";
      canKeyFocus = false;
   };
   new GuiControlProfile(TitleButtonProfile : ButtonProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 17;
   };
   new GuiControlProfile(CheckBoxProfile : GuiDefaultProfile)
   {
      bitmap = "art/checkbox.png";
      fontColorHL = "20 60 150";
      canKeyFocus = false;
   };
   // Selected text: a box in fontColorSEL with its letters in fontColorHL.
   new GuiControlProfile(TextEditProfile : GuiDefaultProfile)
   {
      opaque = true;
      border = 1;
      fillColor = "255 255 255";
      fillColorHL = "180 200 240";
      borderColor = "120 132 160";
      bevelColorHL = "255 255 255";
      fontColorSEL = "47 111 208";
      fontColorHL = "255 255 255";
      cursorColor = "42 52 80";
      textOffset = "6 3";
      canKeyFocus = true;
      tab = true;
   };
   new GuiControlProfile(SliderProfile : GuiDefaultProfile)
   {
      fontSize = 12;
      fillColor = "220 228 244";
      bevelColorHL = "255 255 255";
      bevelColorLL = "90 110 160";
      borderColor = "150 164 196";
   };
   new GuiControlProfile(BoxProfile : GuiDefaultProfile)
   {
      opaque = true;
      fillColor = "255 255 255";
      border = 1;
      borderColor = "120 132 160";
   };
   // A list box marks its chosen row with the fill colour.
   new GuiControlProfile(ListProfile : GuiDefaultProfile)
   {
      fillColor = "206 220 246";
      textOffset = "4 0";
   };
   new GuiControlProfile(TreeProfile : GuiDefaultProfile)
   {
      bitmap = "art/tree.png";
      fillColorHL = "47 111 208";
      fontColorHL = "20 60 150";
      fontColorSEL = "255 255 255";
      fontColorNA = "226 234 250";
   };
   // The scroll bars take their 37 pieces from one picture.
   new GuiControlProfile(ScrollProfile : BoxProfile)
   {
      bitmap = "art/scroll.png";
   };
   // The line of keys at the foot of each screen.
   new GuiControlProfile(KeysProfile : GuiDefaultProfile)
   {
      fontSize = 13;
      fontColor = "200 210 232";
      justify = "center";
   };
   new GuiControlProfile(IntroProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 17;
      fontColor = "236 240 250";
   };
   // The pointer: an arrow whose tip is the point it clicks.
   new GuiCursor(ShowcaseCursor)
   {
      hotSpot = "1 1";
      bitmapName = "art/cursor.png";
   };
   Canvas.setCursor(ShowcaseCursor);
}
