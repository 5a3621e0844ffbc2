#pragma once
// Components the scenes place only as markers or placeholders; they have no
// behaviour of their own.
#include "platform/engine/Component.h"

class ExtraLife : public tz::Component {};
class DineroManager : public tz::Component {};
class DestruyeObjetos : public tz::Component {};
// Boss-fight markers.
class ActivaBoss : public tz::Component {};
class Activador : public tz::Component {};
class ZonaJefe : public tz::Component {};
