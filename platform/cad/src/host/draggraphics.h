// The transient graphics of a drag: what the jig's entity draws, shown over the drawing view until the drag ends.
#pragma once

class AcGiDrawable;

// Records what the drawable draws now (through its worldDraw) as the drag's graphics over the view; null removes
// them. Nothing of the drawing is painted again until the view's pixels are asked for.
void PfShowDragGraphics(AcGiDrawable* drawable);
