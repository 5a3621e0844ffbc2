#include "presentation/LoverSpawn.h"
