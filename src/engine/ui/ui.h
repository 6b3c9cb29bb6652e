#pragma once
/// The UI model: canvases, layout, graphics, widgets, events and the headless event system.

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/focus.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
