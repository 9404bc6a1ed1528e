#pragma once
// A marker on an object of a level; it has no data and does nothing.
#include "platform/core/component.hpp"

class Ball : public engine::Component {};
