// How the traces of the main-loop services and of the refreshes name an
// exception they drop: "Exception" for the base class, else "Exception"
// and its class, so that the base class is not named twice.
//
//   Format(u"%s ignorée : %s"_qs, {DesignationException(e), e.Message()});   // "Exception EAbort ignorée : …"
#pragma once

#include <QString>

namespace orvane {

class Exception;

QString DesignationException(const Exception& e);

}  // namespace orvane
