// m2dDisk_script.cpp -- script methods of the disk mesh shape (the "Colour" spellings only).
#include "meshShapes/m2dDisk.h"
#include "meshShapes/m2dStyleMethods.h"

// Gives scripts set and get methods for the disk's render, fill, line and accuracy settings. Each
// macro names the class and then the script method, except M2D_FLOAT_SETTING, which ties a setter
// and a getter together in one line.
M2D_SET_RENDER(m2dDisk, setRender)
M2D_GET_RENDER(m2dDisk, getRender)
M2D_SET_FILL_MODE(m2dDisk, setFillColourMode)
M2D_GET_FILL_MODE(m2dDisk, getFillColourMode)
M2D_SET_FILL_GRADIENT(m2dDisk, setBlendColourFillGradient)
M2D_GET_FILL_GRADIENT(m2dDisk, getBlendColourFillGradient)
M2D_SET_LINE_MODE(m2dDisk, setLineColourMode)
M2D_GET_LINE_MODE(m2dDisk, getLineColourMode)
M2D_SET_LINE_WIDTH(m2dDisk, setLineWidth)
M2D_GET_LINE_WIDTH(m2dDisk, getLineWidth)
M2D_FLOAT_SETTING(m2dDisk, setAccuracy, getAccuracy, setAccuracy, getAccuracy)
M2D_SET_LINE_COLOUR(m2dDisk, setBlendColourLine)
M2D_GET_LINE_COLOUR(m2dDisk, getBlendColourLine)
