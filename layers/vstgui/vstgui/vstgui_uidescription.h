#pragma once

// UI descriptions: loading, view creators and controllers.
#include "uidescription/icontroller.h"
#include "uidescription/iuidescription.h"
#include "uidescription/iviewcreator.h"
#include "uidescription/iviewfactory.h"
#include "uidescription/uiattributes.h"
#include "uidescription/uidescription.h"
#include "uidescription/uiviewfactory.h"
