// The whole astronomy library in one include.
#pragma once

#include "astronom/bodies.h"
#include "astronom/elements.h"
#include "astronom/lunation.h"
#include "astronom/math.h"
#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "astronom/sun.h"
#include "astronom/topocentric.h"
