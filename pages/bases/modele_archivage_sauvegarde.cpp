/*
 * Turns the backup and archiving settings held by an IAdminGestionArchivageSauvegarde into display
 * values, and turns user edits back into changes to those settings. Afficher builds a fresh
 * snapshot from the manager on each call, so nothing shown is cached here. An edit reads the
 * current parameter record, changes the fields concerned and sends the whole record back through
 * Envoyer. A caller has to call Afficher again to see what was really kept, since a failed send is
 * not reported to it.
 */
#include "pages/bases/modele_archivage_sauvegarde.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/values/dates.h"
#include "pages/bases/utilitaire_parametres_sauvegarde.h"

#include <QDateTime>

#include <cmath>

namespace orvane {

namespace {

// A send whose error the manager has shown already.
template <class F>
void Envoyer(F&& envoi) {
  // Only Exception and its descendants are absorbed; anything else still reaches the caller. Code
  // placed after a throwing call inside the same envoi is skipped.
  try {
    envoi();
  } catch (const Exception&) {
  }
}

// The caption and the final flag both derive from accessible, so they cannot disagree.
TypeAffichageRepertoire Repertoire(const QString& texte, bool accessible) {
  return {texte, accessible ? SRepertoireDestinationArchivage.Charger() : SRepertoireDestinationNonAccessible.Charger(),
          !accessible};
}

}  // namespace

// A null gestion is accepted: the methods that use it test it first.
TModeleArchivageSauvegarde::TModeleArchivageSauvegarde(IAdminGestionArchivageSauvegarde* gestion)
    : FGestion(gestion),
      FOptions{TypeFichierAnnexeArchive::FAA_Photos, TypeFichierAnnexeArchive::FAA_DocumentsJoints,
               TypeFichierAnnexeArchive::FAA_ModelesDocuments} {}

TDateTime TModeleArchivageSauvegarde::Maintenant() {
  // Milliseconds become a fraction of a day before the shift to local time: 43,200,000 ms gives
  // 0.5, noon UTC on 1 January 1970.
  return UTCEnLocal(DateTime1970 + static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / MSecsPerDay);
}

QString TModeleArchivageSauvegarde::TexteNombreInvalide() {
  return SValeurInvalideComprise.Charger() + u' ' + QString::number(kNombreArchivesMin) + u' ' + SEt.Charger() + u' ' +
         QString::number(kNombreArchivesMax) + u'.';
}

TypeAffichageArchivageSauvegarde TModeleArchivageSauvegarde::Afficher() {
  return Afficher(TUtilitaireParametresSauvegarde::EnMinutes());
}

// The result is filled in stages and returned early. Without a manager it holds just the no-base
// text and the attachments visibility; without a loaded base it also has the read-only state. The
// parameters are read only once a base is known to be loaded.
TypeAffichageArchivageSauvegarde TModeleArchivageSauvegarde::Afficher(bool enMinutes) {
  TypeAffichageArchivageSauvegarde a;
  a.TextePasDeBase = SPasDeBaseSauvegarde1.Charger() + u"\r\n"_qs + SPasDeBaseSauvegarde2.Charger();
  a.DocumentsJointsVisible = FOptions.Contient(TypeFichierAnnexeArchive::FAA_DocumentsJoints);
  if (!FGestion) return a;
  a.LectureSeule = FGestion->ContexteSAVBaseClient();
  if (a.LectureSeule) a.TexteLectureSeule = SParametresSauvegardeLectureSeule.Charger();
  a.BaseChargee = FGestion->BaseChargee();
  if (!a.BaseChargee) return a;
  const TypeParametresSauvegarde s = FGestion->GetParametresSauvegarde();
  const TypeParametresArchivage p = FGestion->GetParametresArchivage();
  // The index has to match the list the view offers: in minutes it comes from the stored
  // frequency, otherwise from the number of hours between backups.
  a.IndexFrequence =
      enMinutes ? TUtilitaireParametresSauvegarde::ConvertirFrequenceSauvegardeEnItemIndex(s.FrequenceSauvegarde)
                : TUtilitaireParametresSauvegarde::ConvertirNbHeureEnItemIndexFrequence(
                      FGestion->GetNbHeuresEntreSauvegardes());
  // Frequencies below 2, zero included, take the singular text; 2 and above are inserted into the
  // plural one.
  a.LibelleFrequence =
      s.FrequenceSauvegarde < 2 ? SSoitUneSauvegarde.Charger() : Format(SSoitNSauvegardes, {s.FrequenceSauvegarde});
  a.Sauvegarde = Repertoire(s.RepertoireSauvegarde, FGestion->RepertoireSauvegardeOK());
  a.Archivage = Repertoire(p.RepertoireArchivage, FGestion->RepertoireArchivageOK());
  a.HeureArchivage = FormaterHeureMinutes(p.HeureArchivage);
  a.NombreArchives = QString::number(p.NombreArchivesMax);
  a.Photos = p.AvecPhoto;
  a.LettresEnvoyees = p.AvecLettreEnvoyee;
  a.DocumentsJoints = p.AvecDocJoint;
  return a;
}

void TModeleArchivageSauvegarde::ChoisirFrequence(int32_t index) {
  if (!FGestion) return;
  TypeParametresSauvegarde s = FGestion->GetParametresSauvegarde();
  s.FrequenceSauvegarde = TUtilitaireParametresSauvegarde::ConvertirItemIndexEnFrequenceSauvegarde(index);
  Envoyer([&] { FGestion->ModifierParametresSauvegarde(s); });
}

void TModeleArchivageSauvegarde::ChangerHeure(TDateTime heure) { ChangerHeure(heure, Maintenant()); }

void TModeleArchivageSauvegarde::ChangerHeure(TDateTime heure, TDateTime maintenant) {
  if (!FGestion) return;
  TypeParametresArchivage p = FGestion->GetParametresArchivage();
  // Keeps the time of day alone, whatever date the value carries: 45000.5 gives 0.5.
  const double temps = heure - std::floor(heure);
  p.HeureArchivage = temps;
  p.DateProchainArchivage = std::floor(maintenant) + temps;
  // A time already past today moves to tomorrow. With now at 45000.75, a time of 0.5 gives
  // 45000.5, then 45001.5; 0.875 stays at 45000.875. A time equal to now stays today.
  if (p.DateProchainArchivage < maintenant) p.DateProchainArchivage += 1;
  Envoyer([&] { FGestion->ModifierParametresArchivage(p); });
}

// True means the text was acceptable, not that the manager took the change. The check comes before
// the manager test, so bad input is announced even without one.
bool TModeleArchivageSauvegarde::ChangerNombreArchives(const QString& texte) {
  bool ok = false;
  const int32_t nombre = texte.trimmed().toInt(&ok);
  // Empty or non-numeric text fails through ok; both bounds are accepted.
  if (!ok || nombre < kNombreArchivesMin || nombre > kNombreArchivesMax) {
    AfficherInformation(TexteNombreInvalide(), QString());
    return false;
  }
  if (!FGestion) return true;
  TypeParametresArchivage p = FGestion->GetParametresArchivage();
  p.NombreArchivesMax = nombre;
  Envoyer([&] { FGestion->ModifierParametresArchivage(p); });
  return true;
}

void TModeleArchivageSauvegarde::CocherPhotos(bool coche) {
  if (!FGestion) return;
  // Starting from the current record preserves the other archiving settings, because the whole
  // record is sent. This read is outside Envoyer, so its exception would reach the caller.
  TypeParametresArchivage p = FGestion->GetParametresArchivage();
  p.AvecPhoto = coche;
  Envoyer([&] { FGestion->ModifierParametresArchivage(p); });
}

void TModeleArchivageSauvegarde::CocherLettresEnvoyees(bool coche) {
  if (!FGestion) return;
  TypeParametresArchivage p = FGestion->GetParametresArchivage();
  p.AvecLettreEnvoyee = coche;
  Envoyer([&] { FGestion->ModifierParametresArchivage(p); });
}

void TModeleArchivageSauvegarde::CocherDocumentsJoints(bool coche) {
  if (!FGestion) return;
  TypeParametresArchivage p = FGestion->GetParametresArchivage();
  p.AvecDocJoint = coche;
  Envoyer([&] { FGestion->ModifierParametresArchivage(p); });
}

QString TModeleArchivageSauvegarde::RepertoireInitial(int32_t tag) {
  if (!FGestion) return QString();
  QString repertoire;
  // If the check throws, the assignment never happens and the folder returned stays empty. Any tag
  // other than kTagRepertoireSauvegarde means the archive folder.
  Envoyer([&] {
    repertoire = tag == kTagRepertoireSauvegarde ? FGestion->VerifierRepertoireSauvegarde()
                                                 : FGestion->VerifierRepertoireArchivage();
  });
  return repertoire;
}

void TModeleArchivageSauvegarde::ChangerRepertoire(int32_t tag, const QString& repertoire) {
  // An empty folder leaves the settings untouched.
  if (!FGestion || repertoire.isEmpty()) return;
  if (tag == kTagRepertoireSauvegarde) {
    TypeParametresSauvegarde s = FGestion->GetParametresSauvegarde();
    s.RepertoireSauvegarde = repertoire;
    Envoyer([&] { FGestion->ModifierParametresSauvegarde(s); });
  } else {
    TypeParametresArchivage p = FGestion->GetParametresArchivage();
    p.RepertoireArchivage = repertoire;
    Envoyer([&] { FGestion->ModifierParametresArchivage(p); });
  }
}

void TModeleArchivageSauvegarde::ReinitialiserSauvegarde() {
  if (!FGestion) return;
  // Both calls share one Envoyer, so the folder is checked only after the reset has succeeded.
  Envoyer([&] {
    FGestion->InitialiserSauvegarde();
    FGestion->VerifierRepertoireSauvegarde();
  });
}

void TModeleArchivageSauvegarde::ReinitialiserArchivage() {
  if (!FGestion) return;
  Envoyer([&] {
    FGestion->InitialiserArchivage(true);
    FGestion->VerifierRepertoireArchivage();
  });
}

void TModeleArchivageSauvegarde::ParametresParDefaut() {
  if (!FGestion) return;
  // Order matters: a failed reset skips both folder checks, and a failed backup folder check skips
  // the archive one.
  Envoyer([&] {
    FGestion->Initialiser(true);
    FGestion->VerifierRepertoireSauvegarde();
    FGestion->VerifierRepertoireArchivage();
  });
}

}  // namespace orvane
