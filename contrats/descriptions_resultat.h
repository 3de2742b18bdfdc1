// The type description of the result interface (serialisation/metadata/
// resultat.h), so that contracts carry a result: it travels as the
// serialisable object it is (a TResultat or one of its errors), with its
// class and its tree.
#pragma once

#include "serialisation/metadata/resultat.h"
#include "serialisation/typeinfo/infos_interface.h"

OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IResultat, "IResultat", "Resultat")
