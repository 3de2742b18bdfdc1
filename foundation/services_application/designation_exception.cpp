/*
 * Prefixes the class name, read as Latin-1, unless it is exactly "Exception": "EAbort" gives
 * "Exception EAbort".
 */
#include "foundation/services_application/designation_exception.h"

#include "foundation/base/exceptions.h"

namespace orvane {

QString DesignationException(const Exception& e) {
  const QString classe = QString::fromLatin1(e.ClassName());
  return classe == u"Exception"_qs ? classe : u"Exception "_qs + classe;
}

}  // namespace orvane
