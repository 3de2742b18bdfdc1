// The trace forms (IFSPourTrace) of service descriptions and parameter
// serialisers write each value as an element of its own, named after the
// value. These write one such element: the opening, the value, the closing.
#pragma once

#include "serialisation/metadata/formateur.h"

#include <QString>

#include <cstdint>

namespace orvane {

inline void EcrireElementEntier(IFormatter* formateur, const char* nom, int32_t valeur) {
  formateur->OuvrirElementEcriture(QString::fromLatin1(nom));
  formateur->EcrireEntier(valeur);
  formateur->FermerElementEcriture();
}

inline void EcrireElementChaine(IFormatter* formateur, const char* nom, const QString& valeur) {
  formateur->OuvrirElementEcriture(QString::fromLatin1(nom));
  formateur->EcrireChaine(valeur);
  formateur->FermerElementEcriture();
}

inline void EcrireElementBooleen(IFormatter* formateur, const char* nom, bool valeur) {
  formateur->OuvrirElementEcriture(QString::fromLatin1(nom));
  formateur->EcrireBooleen(valeur);
  formateur->FermerElementEcriture();
}

}  // namespace orvane
