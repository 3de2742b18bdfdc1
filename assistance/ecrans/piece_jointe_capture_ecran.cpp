/*
 * The clipboard is read once, at construction, so EcrireContenu encodes that same picture however
 * the clipboard changes later; an exception leaves a null image or returns false.
 */
#include "assistance/ecrans/piece_jointe_capture_ecran.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane {

TPieceJointeCaptureEcran::TPieceJointeCaptureEcran() : TObjetInterfacable(true) {
  try {
    if (const QClipboard* pressePapiers = QGuiApplication::clipboard()) FImage = pressePapiers->image();
  } catch (...) {
    FImage = QImage();
  }
}

bool TPieceJointeCaptureEcran::EcrireContenu(QIODevice& flux) {
  try {
    return !FImage.isNull() && FImage.save(&flux, "PNG");
  } catch (...) {
    return false;
  }
}

bool TPieceJointeCaptureEcran::GetInterface(const TGUID& iid, void** objet) {
  // The attachment interface is tried first, then those of the base.
  return RepondreInterfaces<IPieceJointeCourrierAssistance>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
