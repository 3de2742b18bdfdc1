/*
 * Shows the event journal of an administered server, together with a check box whose state is
 * stored on that server. The constructor builds a source object, loads the journal from it, then
 * subscribes that source to the server's refresh. Each refresh comes back through the source's
 * callback and reloads both the journal and the box, while a click on the box is written straight
 * through the source. The factory at the end decides from the keyboard which categories the page
 * starts with.
 */
#include "pages/ecrans/frame_journal_evenements_as.h"

#include "application/boucle/modificateurs_clavier.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "ui/controls/case_a_cocher.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

// Links the function that creates the box to the constructor that finds it again; both must use
// the same name.
const QString kNomCaseRapportErreur = u"CheckBoxRapportErreur"_qs;

// The box at the top of the page, margins 4, 4, 4 and 8.
void CreerCaseRapportErreur(QBoxLayout* haut) {
  auto* c = new TOvCheckBox;
  c->setObjectName(kNomCaseRapportErreur);
  c->SetCaption(SEnvoyerRapportsErreursAuto.Charger());
  haut->setContentsMargins(4, 4, 4, 8);
  haut->addWidget(c);
}

}  // namespace

TFrameJournalDesEvenementsAS::TFrameJournalDesEvenementsAS(QWidget* owner, TGestionServeurAdministre* serveur,
                                                           IInterface* identite1, IInterface* identite2, int32_t masque,
                                                           const QStringList& categories)
    : TFrameJournalDesEvenements(owner, &CreerCaseRapportErreur),
      FMasque(masque),
      FServeur(serveur),
      FSource(Creer<TSourceJournalEvenementsAS>(serveur, masque)) {
  FCaseRapportErreur = findChild<TOvCheckBox*>(kNomCaseRapportErreur);
  // A user's click writes the new state at once. LireRapportErreur sets the box by another path,
  // so reading the server never triggers this write.
  FCaseRapportErreur->SurClic = [this] { FSource->EcrireConfigRapportErreur(FCaseRapportErreur->Checked()); };
  Initialiser(FSource.get(), categories, {}, FServeur ? FServeur->InformationApplication() : nullptr, identite1,
              identite2);
  FSource->SetSurActualisation([this] { Actualiser(); });
  // The callback is already in place when the source joins the refresh. Without a server there is
  // nothing to join, and the box keeps its initial state.
  if (FServeur) FServeur->AbonnerActualisation(FSource.get(), false);
  LireRapportErreur();
}

TFrameJournalDesEvenementsAS::~TFrameJournalDesEvenementsAS() {
  // The callback captures this page, so it is cleared before anything else. The source is still
  // held by its member while it leaves the server's list, with the same second argument as when it
  // joined.
  FSource->SetSurActualisation(nullptr);
  if (FServeur) FServeur->DesabonnerActualisation(FSource.get(), false);
}

void TFrameJournalDesEvenementsAS::Actualiser() {
  TFrameJournalDesEvenements::Actualiser();
  LireRapportErreur();
}

void TFrameJournalDesEvenementsAS::Afficher() {
  TFrameJournalDesEvenements::Afficher();
  // An error only replaces the empty list's text; once a document is loaded, its events stay
  // visible.
  if (!FSource || Modele()->AvecDocument() || FSource->ErreurSource().isEmpty()) return;
  SetMessageZoneVide(FSource->ErreurSource());
}

void TFrameJournalDesEvenementsAS::LireRapportErreur() {
  if (!FCaseRapportErreur || !FServeur) return;
  // Without a value from the source, the box keeps what it showed before.
  if (const std::optional<bool> valeur = FSource->LireConfigRapportErreur())
    ChangerCocheSansClic(FCaseRapportErreur, *valeur);
}

TInstanciateurJournalDesEvenements::TInstanciateurJournalDesEvenements(TGestionServeurAdministre* serveur,
                                                                       IInterface* identite1, IInterface* identite2,
                                                                       int32_t masque)
    : TInstanciateurFrameAS(serveur), FIdentite1(identite1), FIdentite2(identite2), FMasque(masque) {}

QStringList TInstanciateurJournalDesEvenements::GetCategories() { return {u"HIST"_qs}; }

QWidget* TInstanciateurJournalDesEvenements::CreerFrame(QWidget* proprietaire) {
  // An equality, not a test of two bits: a further modifier reported with Shift and Ctrl makes it
  // false, and the default categories apply.
  const bool toutes = ModificateursClavier() == (kModificateurMaj | kModificateurCtrl);
  const QStringList categories = toutes ? QStringList() : GetCategories();
  return new TFrameJournalDesEvenementsAS(proprietaire, EntiteEn<TGestionServeurAdministre>(), FIdentite1.get(),
                                          FIdentite2.get(), FMasque, categories);
}

void InstallerEcranJournalDesEvenements() {
  InstallerCreationInstanciateurPage(pstJournalAdmin, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurJournalDesEvenements>(
        modele, modele->SessionsClientsHttp(), modele->AttentePages(), kMasqueInterlocuteurJournalAS));
  });
}

}  // namespace orvane
