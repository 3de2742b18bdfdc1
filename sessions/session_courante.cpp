/*
 * Answers interface requests for the object that holds the current session, and creates it behind
 * its read-write interface.
 */
#include "sessions/session_courante.h"

namespace orvane {

bool TGestionSessionCourante::GetInterface(const TGUID& iid, void** objet) {
  // Both interfaces lead to one field: a reader gets what was last set.
  return RepondreInterfaces<IAccesseurLectureEcritureSessionCourante, IAccesseurLectureSessionCourante>(this, iid,
                                                                                                        objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IAccesseurLectureEcritureSessionCourante> CreerGestionSessionCourante() {
  return IPtr<IAccesseurLectureEcritureSessionCourante>(Creer<TGestionSessionCourante>());
}

}  // namespace orvane
