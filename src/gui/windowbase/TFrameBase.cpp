/*
 * Base widget of all frames; each starts at 320 by 240 pixels.
 */
#include "windowbase/TFrameBase.h"

TFrameBase::TFrameBase(QWidget *parent) : QWidget(parent) { resize(320, 240); }
