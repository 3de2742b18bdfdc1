/*
 * Shows a named sheet as a modal dialog and turns the way it was closed into a result code, or
 * reads its title without creating a panel.
 */
#include "ui/html/monsieur_fiche.h"

#include "application/message_simple.h"
#include "ui/html/traduction_editeur.h"
#include "ui/html/visionneuse_html.h"

#include <QApplication>
#include <QDialog>

namespace orvane {

TMonsieurFiche::TMonsieurFiche() : TObjetInterfacable(true) {}

bool TMonsieurFiche::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMonsieurFiche>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TMonsieurFiche::AfficherFiche(const QString& nom) {
  if (nom.isEmpty()) return 0;
  try {
    // The parent is the active modal window when there is one, so that a sheet opened from a
    // dialog box belongs to that box.
    TOvTraductionEditeur panneau(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                   : QApplication::activeWindow());
    panneau.ChargerRessource(nom);
    QDialog* dialogue = panneau.Dialogue();
    if (!dialogue) return 0;
    const bool accepte = dialogue->exec() == QDialog::Accepted;
    // Closing without accepting gives kResultatNon for a confirmation and kResultatAnnuler for the
    // other kinds.
    if (panneau.Genre() == tdtConfirmation) return accepte ? kResultatOui : kResultatNon;
    return accepte ? kResultatOk : kResultatAnnuler;
  } catch (...) {
    return 0;
  }
}

QString TMonsieurFiche::TitreFiche(const QString& nom) {
  return LireDescriptionTraduction(LireRessourceTraduction(nom)).Titre;
}

}  // namespace orvane
