/*
 * Counts down a delay without user activity on a single-shot timer and calls SurInactivite when it
 * runs out. Activity only moves FDebut forward and leaves the timer alone; when the timer fires,
 * VerifierEcheance measures the time since FDebut and either waits for the rest or ends the
 * countdown. FDelai holds the setting in seconds, while FIntervalle holds the milliseconds of the
 * countdown under way, so the timer follows a new delay only after Demarrer.
 */
#include "console/services/controleur_activite_utilisateur.h"

#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/base/exceptions.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

// Takes 64 bits so that a stored number too large for int32_t is refused before it is narrowed.
bool DelaiValide(int64_t delai) { return delai >= 0 && delai <= kDelaiVerrouillageMaximum; }

}  // namespace

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(IPersistanceParametresApplicatif* parametres,
                                                               int32_t delai, TSourceCompteur source)
    : TObjetInterfacable(true),
      FParametres(parametres),
      FHeureVerrouillage(QDateTime::currentDateTime()),
      FMinuterie(std::make_unique<QTimer>()),
      FSource(source ? std::move(source) : SourceCompteurSysteme()) {
  FMinuterie->setSingleShot(true);
  QObject::connect(FMinuterie.get(), &QTimer::timeout, FMinuterie.get(), [this] { VerifierEcheance(); });
  // Zero asks for the default here, but a zero read by LireDelai afterwards is kept and makes
  // Demarrer stop the countdown.
  if (delai != 0 && DelaiValide(delai))
    FDelai = delai;
  else
    AffecterDelaiParDefaut();
  LireDelai();
}

// Defined here because the header only declares QTimer, and unique_ptr needs the full type to
// delete it.
TControleurActiviteUtilisateur::~TControleurActiviteUtilisateur() = default;

bool TControleurActiviteUtilisateur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IControleurActiviteUtilisateur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TControleurActiviteUtilisateur::LireDelai() {
  if (!FParametres) return;
  TNoeudDom noeud;
  bool depuisPartage = false;
  int32_t version = 0;
  if (!FParametres->TrouverSection(QString::fromUtf16(kNoeudControleurActivite), noeud, depuisPartage, version) ||
      !noeud)
    return;
  const QString texte = TXMLUtils::ValeurTexte(noeud, u"Delai/text ()"_qs, QString());
  bool entier = false;
  const int64_t valeur = texte.trimmed().toLongLong(&entier);
  if (!entier) return;
  if (!DelaiValide(valeur)) {
    qWarning().noquote() << "verrouillage: délai enregistré ignoré :" << texte.trimmed();
    return;
  }
  FDelai = static_cast<int32_t>(valeur);
}

void TControleurActiviteUtilisateur::SetDelai(int32_t delai) {
  if (!DelaiValide(delai)) throw EArgumentOutOfRangeException(SDelaiVerrouillageIncorrect, {delai});
  FDelai = delai;
  if (!FParametres) return;
  const TNoeudDom section = FParametres->Section(QString::fromUtf16(kNoeudControleurActivite), 1, true);
  TXMLUtils::AjouterNoeudTexte(section, QString::fromUtf16(kElementDelai), QString::number(delai));
  // A failed save is only traced; the new delay stays in force in memory.
  if (!FParametres->Sauver()) qWarning().noquote() << "verrouillage: délai non enregistré";
}

void TControleurActiviteUtilisateur::Arreter() {
  FActif = false;
  FMinuterie->stop();
}

void TControleurActiviteUtilisateur::Demarrer() {
  if (FDelai == 0) {
    Arreter();
    return;
  }
  if (!FActif) {
    RelancerAttente();
    return;
  }
  const int64_t intervalle = int64_t{FDelai} * 1000;
  // Repeated calls with an unchanged delay must not extend the wait.
  if (intervalle == FIntervalle) return;
  FIntervalle = intervalle;
  FDebut = FSource();
  Armer(FIntervalle);
}

void TControleurActiviteUtilisateur::RelancerAttente() {
  FActif = true;
  FIntervalle = int64_t{FDelai} * 1000;
  FDebut = FSource();
  FHeureVerrouillage = QDateTime::currentDateTime().addSecs(FDelai);
  Armer(FIntervalle);
}

void TControleurActiviteUtilisateur::Armer(int64_t millisecondes) {
  FMinuterie->start(static_cast<int>(std::clamp<int64_t>(millisecondes, 0, std::numeric_limits<int>::max())));
}

void TControleurActiviteUtilisateur::SignalerActivite() {
  if (!FActif) return;
  // The timer keeps its end: it looks at the last activity when it fires.
  FDebut = FSource();
  FHeureVerrouillage = QDateTime::currentDateTime().addSecs(FDelai);
}

void TControleurActiviteUtilisateur::SignalerDeplacementSouris(const QPoint& position, bool applicationActive) {
  if (!FActif || !applicationActive || position == FDernierePosition) return;
  FDernierePosition = position;
  SignalerActivite();
}

void TControleurActiviteUtilisateur::VerifierEcheance() {
  if (!FActif) return;
  // With a delay of 180 s and a key at 100 s, the timer fires at 180 s, finds 80 s elapsed and is
  // armed for the other 100 s, so the end comes at 280 s.
  const int64_t ecoule = FSource() - FDebut;
  if (ecoule < FIntervalle) {
    Armer(FIntervalle - ecoule);
    return;
  }
  // Stopped first, so that SurInactivite may call Demarrer without the new countdown being
  // cancelled on return.
  Arreter();
  SurInactivite();
}

}  // namespace orvane
