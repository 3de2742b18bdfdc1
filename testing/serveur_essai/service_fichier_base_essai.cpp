/*
 * Plays the base-file services of a server from state held in memory and, where a call needs file
 * content, from a confined folder tree. A call enters the published service, is forwarded to the
 * shared double, and goes through Noter, which records it and may raise a scripted refusal before
 * any state changes. Paths are then resolved to lists of names, files are read or written below
 * the tree's root, and Charger updates the loaded base and the recent list. The free functions at
 * the end build the tree, the path resolver and the refusals from the scenario.
 */
#include "testing/serveur_essai/service_fichier_base_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/chemins.h"
#include "foundation/values/durees.h"
#include "foundation/values/date_time.h"
#include "foundation/values/versions.h"
#include "pages/bases/erreurs_extracteur_archive.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/utilitaire_parametres_sauvegarde.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/serveur_essai/service_systeme_fichiers_essai.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace orvane::test {

namespace {

// Turns the errno of the file call that has just failed into an exception, so nothing that may
// change errno can come between that call and this one. A missing file gets the remote-file
// exception, with quoi as its second argument; other causes give a plain Exception.
[[noreturn]] void EchecFichier(const QString& quoi, const QString& chemin) {
  // Copied first, because building the message strings may overwrite errno.
  const int e = errno;
  if (e == ENOENT) throw EExceptionGestionFichierADistance(u"Le fichier « %1 » est introuvable."_qs.arg(chemin), quoi);
  if (e == ELOOP) throw Exception(u"Le chemin « %1 » passe par un lien : refusé."_qs.arg(chemin));
  throw Exception(u"%1 « %2 » impossible : %3"_qs.arg(quoi, chemin, QString::fromLocal8Bit(std::strerror(e))));
}

// The bits of a set of annex kinds (bit n for the kind n).
uint32_t EntierAnnexes(const TypeFichiersAnnexesArchives& annexes) {
  uint32_t bits = 0;
  // The last kind named here bounds the loop: a kind declared after it would be left out, here and
  // in the other loops over annex kinds. Kinds 0 and 2 give 1 + 4 = 5.
  for (int32_t g = 0; g <= static_cast<int32_t>(TypeFichierAnnexeArchive::FAA_ImagePageEtablissement); ++g)
    if (annexes.Contient(static_cast<TypeFichierAnnexeArchive>(g))) bits |= 1u << g;
  return bits;
}

// The names of a set of annex kinds, in the kinds' order.
QJsonArray NomsAnnexes(const TypeFichiersAnnexesArchives& annexes) {
  QJsonArray genres;
  for (int32_t g = 0; g <= static_cast<int32_t>(TypeFichierAnnexeArchive::FAA_ImagePageEtablissement); ++g)
    if (annexes.Contient(static_cast<TypeFichierAnnexeArchive>(g)))
      genres.append(InfosTypeDe<TypeFichierAnnexeArchive>()->NomValeur(g));
  return genres;
}

// The working days from the first day, as "1" (worked) and "0".
QString JoursOuvres(const TypeParametresGrilleNouvelleBase& grille) {
  QString jours;
  // Five worked days followed by two free ones give "1111100".
  for (const bool ouvre : grille.JoursOuvres.Jours) jours += ouvre ? u'1' : u'0';
  return jours;
}

}  // namespace

// Both arguments may be empty. The calls that work from memory still answer then, while those that
// need a file raise through Arbre or Noms.
TServiceFichierBaseEssai::TServiceFichierBaseEssai(std::shared_ptr<const plateforme::TDossierConfine> arbre,
                                                   TResolution resoudre)
    : TObjetInterfacable(true), FArbre(std::move(arbre)), FResoudre(std::move(resoudre)) {}

// Callers run this before they change any state, so a refused call leaves the double as it was.
// Refusals are queued by method name and used once each: with two queued for ChargerBase, the
// first two calls fail and the third goes through.
void TServiceFichierBaseEssai::Noter(QJsonObject appel) {
  const QString methode = appel.value(u"methode"_qs).toString();
  std::unique_ptr<EExceptionSerialisable> refuse;
  if (const auto suite = refus.find(methode); suite != refus.end() && !suite->second.empty()) {
    refuse = std::move(suite->second.front());
    suite->second.pop_front();
    // The class name goes into the record before it is stored, so both the kept list and the
    // callback see that the call was refused.
    appel[u"refus"_qs] = QString::fromLatin1(refuse->DescripteurClasseObjet().nom);
  }
  appels.push_back(appel);
  if (surAppel) surAppel(appel);
  // Raised last, since an earlier exit would lose the trace of the refused call.
  if (refuse) refuse->Relever();
}

const plateforme::TDossierConfine& TServiceFichierBaseEssai::Arbre() const {
  if (!FArbre) throw Exception(u"Le serveur n'a pas de système de fichiers."_qs);
  return *FArbre;
}

QStringList TServiceFichierBaseEssai::Noms(const QString& chemin) const {
  if (!FArbre || !FResoudre) throw Exception(u"Le serveur n'a pas de système de fichiers."_qs);
  const QStringList noms = FResoudre(chemin);
  // A file needs at least a folder and a name. With the root "/srv", "/srv/a.velmo" resolves to
  // one name and is refused, while "/srv/C/a.velmo" resolves to two and passes.
  if (noms.size() < 2) throw Exception(u"« %1 » n'est pas un fichier."_qs.arg(chemin));
  return noms;
}

void TServiceFichierBaseEssai::Ecrire(const QString& chemin, const QByteArray& octets) const {
  if (!Arbre().Ecrire(Noms(chemin), octets)) EchecFichier(u"Écriture du fichier"_qs, chemin);
}

// Makes nom the loaded, unmodified base and moves it to the head of the recent list. The argument
// must not refer to an element of that list, because the erase below shifts its elements.
void TServiceFichierBaseEssai::Charger(const QString& nom) {
  infos.BaseChargee = true;
  infos.NomFichier = nom;
  infos.SessionModifiee = false;
  auto& liste = dernieres.DernieresBasesOuvertes;
  // Names that differ in case alone count as the same base. Loading "B" with the list A, b, C
  // gives B, A, C.
  std::erase_if(liste, [&nom](const QString& n) { return n.compare(nom, Qt::CaseInsensitive) == 0; });
  liste.insert(liste.begin(), nom);
  // A negative limit means no limit, and zero empties the list. The other limit, for visible
  // entries, plays no part here.
  if (dernieres.MaxBasesOuvertesMemorisees >= 0 && std::ssize(liste) > dernieres.MaxBasesOuvertesMemorisees)
    liste.resize(static_cast<size_t>(dernieres.MaxBasesOuvertesMemorisees));
}

void TServiceFichierBaseEssai::GetInfos(TypeInfosBaseChargee& infosBaseChargee,
                                        TypeInfosDernieresBasesOuvertesAS& infosDerniereBaseOuvertes) {
  // Recorded before the copies, so a scripted refusal leaves both out parameters untouched.
  Noter({{u"methode"_qs, u"GetInfos"_qs}});
  infosBaseChargee = infos;
  infosDerniereBaseOuvertes = dernieres;
}

// Loads a base, after copying it when a second name is given: from A with the second name B, B
// receives A's bytes and becomes the loaded base. Charger comes last, so a failed check, read or
// write keeps the former base loaded.
void TServiceFichierBaseEssai::ChargerBase(const QString& nomFichier, const QString& nomFichierEnregistrerSous,
                                           bool modeConversionForcee, bool contexteBaseExemple,
                                           QString& tracesDebugNetBase) {
  Noter({{u"methode"_qs, u"ChargerBase"_qs},
         {u"fichier"_qs, nomFichier},
         {u"enregistrer_sous"_qs, nomFichierEnregistrerSous},
         {u"conversion_forcee"_qs, modeConversionForcee},
         {u"exemple"_qs, contexteBaseExemple}});
  if (contexteBaseExemple) {
    // An example lies on the console's machine: nothing of it is read here.
    Charger(nomFichierEnregistrerSous.isEmpty() ? nomFichier : nomFichierEnregistrerSous);
    tracesDebugNetBase = traces;
    return;
  }
  plateforme::TypeEntreeConfinee e;
  if (!Arbre().Attributs(Noms(nomFichier), e) || e.dossier || e.lien)
    EchecFichier(u"Ouverture de la base"_qs, nomFichier);
  if (!nomFichierEnregistrerSous.isEmpty()) {
    QByteArray octets;
    // The read is bounded by tailleMaxCopie, the limit shared by the methods that copy a whole
    // file.
    if (!Arbre().Lire(Noms(nomFichier), uint64_t(tailleMaxCopie), octets))
      EchecFichier(u"Lecture de la base"_qs, nomFichier);
    Ecrire(nomFichierEnregistrerSous, octets);
  }
  Charger(nomFichierEnregistrerSous.isEmpty() ? nomFichier : nomFichierEnregistrerSous);
  tracesDebugNetBase = traces;
}

// The recent list and the version in infos are kept; what changes is the loaded flag, the name and
// the modified flag.
void TServiceFichierBaseEssai::FermerBase() {
  Noter({{u"methode"_qs, u"FermerBase"_qs}});
  infos.BaseChargee = false;
  infos.NomFichier.clear();
  infos.SessionModifiee = false;
}

void TServiceFichierBaseEssai::EnregistrerBase() {
  Noter({{u"methode"_qs, u"EnregistrerBase"_qs}});
  // Saving amounts to clearing the modified flag; no file in the tree is written.
  infos.SessionModifiee = false;
}

// Copies the file of the loaded base as it stands in the tree, then makes the copy the loaded
// base. Charger also clears the modified flag and puts the new name at the head of the recent
// list.
void TServiceFichierBaseEssai::EnregistrerBaseSous(const QString& nomFichierBase) {
  Noter({{u"methode"_qs, u"EnregistrerBaseSous"_qs}, {u"fichier"_qs, nomFichierBase}});
  if (!infos.BaseChargee) throw EExceptionGestionFichierADistance(u"Aucune base n'est chargée."_qs, QString());
  QByteArray octets;
  if (!Arbre().Lire(Noms(infos.NomFichier), uint64_t(tailleMaxCopie), octets))
    EchecFichier(u"Lecture de la base"_qs, infos.NomFichier);
  Ecrire(nomFichierBase, octets);
  Charger(nomFichierBase);
}

TBytes TServiceFichierBaseEssai::CreerCopieDeLaBase() {
  Noter({{u"methode"_qs, u"CreerCopieDeLaBase"_qs}});
  if (!infos.BaseChargee) throw EExceptionGestionFichierADistance(u"Aucune base n'est chargée."_qs, QString());
  QByteArray octets;
  if (!Arbre().Lire(Noms(infos.NomFichier), uint64_t(tailleMaxCopie), octets)) {
    // A base over the size limit gets the remote-file exception with its own message, where
    // EchecFichier would raise a plain Exception. errno is tested straight after the read, before
    // anything can change it.
    if (errno == EFBIG)
      throw EExceptionGestionFichierADistance(
          u"La base « %1 » est trop volumineuse pour être copiée."_qs.arg(infos.NomFichier), QString());
    EchecFichier(u"Lecture de la base"_qs, infos.NomFichier);
  }
  return octets;
}

void TServiceFichierBaseEssai::SetMaxDernieresBasesOuvertesVisibles(int32_t max) {
  Noter({{u"methode"_qs, u"SetMaxDernieresBasesOuvertesVisibles"_qs}, {u"max"_qs, max}});
  // Changes the number reported by GetInfos; the stored list is cut by MaxBasesOuvertesMemorisees
  // alone.
  dernieres.MaxBasesOuvertesVisibles = max;
}

// Writes the archive's bytes unchanged under the base's name. The loaded base and the recent list
// stay as they are.
void TServiceFichierBaseEssai::DechiffrerArchiveBase(const QString& nomArchiveChiffree,
                                                     const QString& nomBaseDechiffree) {
  Noter({{u"methode"_qs, u"DechiffrerArchiveBase"_qs},
         {u"archive"_qs, nomArchiveChiffree},
         {u"fichier"_qs, nomBaseDechiffree}});
  QByteArray octets;
  if (!Arbre().Lire(Noms(nomArchiveChiffree), uint64_t(tailleMaxCopie), octets))
    EchecFichier(u"Lecture de l'archive"_qs, nomArchiveChiffree);
  Ecrire(nomBaseDechiffree, octets);
}

void TServiceFichierBaseEssai::CreerBaseVide(const TypeParametresGrilleNouvelleBase& parametrage,
                                             const QString& nomFichier) {
  Noter({{u"methode"_qs, u"CreerBaseVide"_qs},
         {u"fichier"_qs, nomFichier},
         {u"sequences_par_jour"_qs, static_cast<qint64>(parametrage.SequencesParJour)},
         {u"places_par_sequence"_qs, static_cast<qint64>(parametrage.PlacesParSequence)},
         {u"minutes_sequence"_qs, static_cast<qint64>(DureeEnNombreDUnites(parametrage.DureeSequence, 1440))},
         {u"premier_jour"_qs, static_cast<qint64>(parametrage.PremierJourSemaine)},
         {u"jours_ouvres"_qs, JoursOuvres(parametrage)},
         {u"cycle"_qs, static_cast<int>(parametrage.GrillesVelmoEnCycle)},
         {u"jours_cycle"_qs, static_cast<qint64>(parametrage.NbJoursOuvresParcycle)}});
  // The grid settings go into the record and not into the file. The content is not empty, so
  // GetInfosBase accepts the new file as a base without a card.
  Ecrire(nomFichier, QByteArray("base vide"));
  Charger(nomFichier);
}

// Returns the bytes of the base file alone; the annex kinds and the number of days appear in the
// record and do not affect the result. The loaded base does not matter either, since the file is
// named by the caller.
TBytes TServiceFichierBaseEssai::FabriquerArchiveBase(const QString& nomFichierBase,
                                                      TypeFichiersAnnexesArchives typeFichiersSuppl,
                                                      int32_t nbJoursValiditeBase) {
  Noter({{u"methode"_qs, u"FabriquerArchiveBase"_qs},
         {u"fichier"_qs, nomFichierBase},
         {u"annexes"_qs, NomsAnnexes(typeFichiersSuppl)},
         {u"jours"_qs, nbJoursValiditeBase}});
  QByteArray octets;
  if (!Arbre().Lire(Noms(nomFichierBase), uint64_t(tailleMaxCopie), octets))
    EchecFichier(u"Lecture de la base"_qs, nomFichierBase);
  return octets;
}

bool TServiceFichierBaseEssai::DecompacterArchiveBase(const QString& nomFichierArchive,
                                                      const QString& nomFichierBaseDecompactee,
                                                      const QString& extensionBase) {
  Noter({{u"methode"_qs, u"DecompacterArchiveBase"_qs},
         {u"archive"_qs, nomFichierArchive},
         {u"fichier"_qs, nomFichierBaseDecompactee},
         {u"extension"_qs, extensionBase}});
  // This switch wins over the next one: when it is off the call answers false with no file read or
  // written, even if exemplesDuPoste is set.
  if (!decompacter) return false;
  // Reports success without touching the tree, so this path also works when the server has none.
  if (exemplesDuPoste) return true;
  QByteArray octets;
  if (!Arbre().Lire(Noms(nomFichierArchive), uint64_t(tailleMaxCopie), octets))
    EchecFichier(u"Lecture de l'archive"_qs, nomFichierArchive);
  Ecrire(nomFichierBaseDecompactee, octets);
  return true;
}

QString TServiceFichierBaseEssai::GetNomEtablissement() {
  Noter({{u"methode"_qs, u"GetNomEtablissement"_qs}});
  return etablissement;
}

QString TServiceFichierBaseEssai::GetRneEtablissement() {
  Noter({{u"methode"_qs, u"GetRneEtablissement"_qs}});
  return rne;
}

// The answers are the values set in aPropos, not computed from a file, so they are given even when
// no base is loaded.
void TServiceFichierBaseEssai::GetInfosAProposBase(QString& commentaireBase, TypeVersion& versionFichierBase,
                                                   TypeProduitOrvane& produitFichierBase, QString& strTailleFichier,
                                                   QString& strDateModification, double& dateModificationParam,
                                                   TEventsBase& eventBases, bool& droitDeModifierCommentaire,
                                                   TypeInfoParametresGrille& infoParametresGrille) {
  Noter({{u"methode"_qs, u"GetInfosAProposBase"_qs}});
  commentaireBase = aPropos.commentaire;
  versionFichierBase = aPropos.version;
  produitFichierBase = aPropos.produit;
  strTailleFichier = aPropos.taille;
  strDateModification = aPropos.date;
  dateModificationParam = aPropos.dateModification;
  eventBases = aPropos.evenements;
  droitDeModifierCommentaire = aPropos.droitCommentaire;
  infoParametresGrille = aPropos.grille;
}

void TServiceFichierBaseEssai::ModifierCommentaireBase(const QString& commentaireBase) {
  // The comment is kept in the record alone: GetInfosAProposBase goes on returning the one held in
  // aPropos.
  Noter({{u"methode"_qs, u"ModifierCommentaireBase"_qs}, {u"commentaire"_qs, commentaireBase}});
}

TypeTableauDonneesQuantitativesBaseKel TServiceFichierBaseEssai::GetDonneesQuantitativesBaseKel() {
  Noter({{u"methode"_qs, u"GetDonneesQuantitativesBaseKel"_qs}});
  return aPropos.donnees;
}

void TServiceFichierBaseEssai::FabriquerArchiveBaseLocale(const QString& nomFichierBase,
                                                          const QString& nomFichierArchive,
                                                          TypeFichiersAnnexesArchives typeFichiersSuppl) {
  // No archive is written to the tree; a test can look for the call in the record.
  Noter({{u"methode"_qs, u"FabriquerArchiveBaseLocale"_qs},
         {u"fichier"_qs, nomFichierBase},
         {u"archive"_qs, nomFichierArchive},
         {u"annexes"_qs, NomsAnnexes(typeFichiersSuppl)}});
}

void TServiceFichierBaseEssai::Reserve1() {
  // Raises without going through Noter, so the call leaves no record and uses up no scripted
  // refusal.
  throw Exception(u"Méthode réservée : non servie par le serveur d'essai."_qs);
}

QString TServiceFichierBaseEssai::NomCompletBaseEnMemoire() {
  Noter({{u"methode"_qs, u"NomCompletBaseEnMemoire"_qs}});
  return infos.BaseChargee ? infos.NomFichier : QString();
}

void TServiceFichierBaseEssai::ChangerBaseServeurEnService(const QString& nomFichierCompletACharger,
                                                           const QString& nomFichierSeulOuCompletAEnregistrerSous,
                                                           TypesActionAFaireAvant faireAvant) {
  QJsonArray avant;
  // Testing the actions in a fixed sequence gives the record a stable order, whatever way the set
  // was filled.
  for (const TypeActionAFaireAvant a : {TypeActionAFaireAvant::eAAFA_Sauvegarde, TypeActionAFaireAvant::eAAFA_Archivage,
                                        TypeActionAFaireAvant::eAAFA_Direct})
    if (faireAvant.Contient(a)) avant.append(InfosTypeDe<TypeActionAFaireAvant>()->NomValeur(static_cast<int64_t>(a)));
  Noter({{u"methode"_qs, u"ChangerBaseServeurEnService"_qs},
         {u"fichier"_qs, nomFichierCompletACharger},
         {u"enregistrer_sous"_qs, nomFichierSeulOuCompletAEnregistrerSous},
         {u"avant"_qs, avant}});
  // The name is taken without looking in the tree, unlike in ChargerBase, so it may designate a
  // file that is not there.
  Charger(nomFichierSeulOuCompletAEnregistrerSous.isEmpty() ? nomFichierCompletACharger
                                                            : nomFichierSeulOuCompletAEnregistrerSous);
}

void TServiceFichierBaseEssai::CreerEtChargerBaseVideServeurEnService(
    const QString& nomFichierSeulOuCompletAEnregistrerSous, const TypeParametresGrilleNouvelleBase& parametres) {
  Noter({{u"methode"_qs, u"CreerEtChargerBaseVideServeurEnService"_qs},
         {u"enregistrer_sous"_qs, nomFichierSeulOuCompletAEnregistrerSous},
         {u"sequences_par_jour"_qs, static_cast<qint64>(parametres.SequencesParJour)}});
  // Unlike CreerBaseVide, this changes the loaded state without writing a file.
  Charger(nomFichierSeulOuCompletAEnregistrerSous);
}

QString TServiceFichierBaseEssai::CarteIdentiteBaseEnMemoire() {
  Noter({{u"methode"_qs, u"CarteIdentiteBaseEnMemoire"_qs}});
  return infos.BaseChargee ? carteEnMemoire : QString();
}

void TServiceFichierBaseEssai::SupprimerFichier(const QString& nomFichierComplet) {
  // The file stays in the tree; the request is recorded and nothing more.
  Noter({{u"methode"_qs, u"SupprimerFichier"_qs}, {u"fichier"_qs, nomFichierComplet}});
}

// Fills three parallel arrays: the same position in each gives a file's full name, the index of
// the mask that found it and its date. Each mask is split into a folder and a name pattern, and
// the folder is then walked. For "C:\Bases\*.velmo" the folder is "C:\Bases\" and the pattern
// "^.*\.velmo$".
void TServiceFichierBaseEssai::GetListeBases(std::span<const QString> tabMasqueFichierComplet,
                                             std::span<const uint8_t> tabAvecSousrepertoire,
                                             TypeTableauNomsFichiers& tabNomFichierComplet,
                                             TypeTableauIndicesMasques& tabIndiceMasque,
                                             TypeTableauDatesFichiers& tabDateHeureFichier) {
  QJsonArray masques;
  QJsonArray sousRepertoires;
  for (const QString& m : tabMasqueFichierComplet) masques.append(m);
  for (const uint8_t b : tabAvecSousrepertoire) sousRepertoires.append(b != 0);
  Noter({{u"methode"_qs, u"GetListeBases"_qs}, {u"masques"_qs, masques}, {u"sous_repertoires"_qs, sousRepertoires}});
  tabNomFichierComplet.clear();
  tabIndiceMasque.clear();
  tabDateHeureFichier.clear();
  // Without a tree the search finds nothing, where the calls that open a file raise instead.
  if (!FArbre || !FResoudre) return;
  // Shared by the masks, so a file matched by several is listed once, under the first. With
  // "C:\Bases\*.velmo" then "c:\bases\*.*", Lycee.velmo appears once, with index 0.
  QSet<QString> vus;
  for (size_t i = 0; i < tabMasqueFichierComplet.size(); ++i) {
    const QString& masque = tabMasqueFichierComplet[i];
    const qsizetype fin = std::max(masque.lastIndexOf(u'\\'), masque.lastIndexOf(u'/'));
    // A mask without a separator names no folder to search and is skipped.
    if (fin < 0) continue;
    const QString repertoire = masque.left(fin + 1);
    // The name part is escaped as a whole, then the two wildcards alone get their meaning back, so
    // a dot stays literal: "Lycee?.velmo" becomes "^Lycee.\.velmo$". It holds no backslash of its
    // own, the split being made at the last separator.
    const QRegularExpression motif(
        u'^' +
            QRegularExpression::escape(masque.mid(fin + 1)).replace(u"\\*"_qs, u".*"_qs).replace(u"\\?"_qs, u"."_qs) +
            u'$',
        QRegularExpression::CaseInsensitiveOption);
    // Masks beyond the end of the flag array are searched without subfolders.
    const bool sousRep = i < tabAvecSousrepertoire.size() && tabAvecSousrepertoire[i] != 0;
    QStringList noms;
    try {
      // Calls FResoudre directly rather than Noms, which would refuse a folder at the top of the
      // tree for having a single name. A folder that cannot be resolved drops its mask and the
      // others are still searched.
      noms = FResoudre(masque.left(fin));
    } catch (const Exception&) {
      continue;
    }
    // Depth-first, each folder's names sorted.
    const std::function<void(const QStringList&, const QString&, int32_t)> parcourir =
        [&](const QStringList& dossier, const QString& prefixe, int32_t profondeur) {
          std::vector<plateforme::TypeEntreeConfinee> entrees;
          // A folder that cannot be listed is passed over, and what was already found is kept.
          if (!FArbre->Lister(dossier, entrees)) return;
          std::sort(entrees.begin(), entrees.end(), [](const auto& a, const auto& b) { return a.nom < b.nom; });
          for (const plateforme::TypeEntreeConfinee& e : entrees) {
            // Links are neither listed nor followed, which also prevents cycles through them.
            if (e.lien) continue;
            if (e.dossier) {
              // The mask's own folder has depth 0, so the walk goes down at most
              // kProfondeurRechercheEssai levels below it. The separator is the one the mask ended
              // its folder with, which keeps the results in the caller's path form.
              if (sousRep && profondeur < kProfondeurRechercheEssai)
                parcourir(dossier + QStringList{e.nom}, prefixe + e.nom + repertoire.back(), profondeur + 1);
              continue;
            }
            const QString complet = prefixe + e.nom;
            if (!motif.match(e.nom).hasMatch() || vus.contains(complet.toLower())) continue;
            vus.insert(complet.toLower());
            tabNomFichierComplet.push_back(complet);
            tabIndiceMasque.push_back(static_cast<int32_t>(i));
            // Seconds since 1970 become a fraction of days before the shift to local time: 43200
            // seconds give 0.5, noon UTC on the first day.
            tabDateHeureFichier.push_back(UTCEnLocal(DateTime1970 + e.secondesEcriture / 86400.0));
          }
        };
    parcourir(noms, repertoire, 0);
  }
}

bool TServiceFichierBaseEssai::GetInfosBase(const QString& nomFichierCompletSauvegarde, const QString& nomBaseOriginale,
                                            QString& carteIdentite) {
  Noter({{u"methode"_qs, u"GetInfosBase"_qs},
         {u"fichier"_qs, nomFichierCompletSauvegarde},
         {u"base_originale"_qs, nomBaseOriginale}});
  carteIdentite.clear();
  // The card is a separate file beside the base: "Lycee.velmo" has "Lycee.velmo.carte". At most
  // 1048576 bytes of it are accepted.
  const QString annexe = nomFichierCompletSauvegarde + u".carte"_qs;
  QByteArray octets;
  if (!Arbre().Lire(Noms(annexe), int64_t{1} << 20, octets)) {
    // A missing card is an ordinary case handled below; another error, such as a card that is too
    // large, is raised.
    if (errno != ENOENT) EchecFichier(u"Lecture de la carte"_qs, annexe);
    // A base of a version without card: no card; an empty file or none is no base.
    plateforme::TypeEntreeConfinee e;
    // Without a card, a 9-byte file answers true with an empty card, and a file of 0 bytes answers
    // false.
    return Arbre().Attributs(Noms(nomFichierCompletSauvegarde), e) && !e.dossier && !e.lien && e.taille > 0;
  }
  carteIdentite = QString::fromUtf8(octets);
  return true;
}

TypeFichiersAnnexesArchives TServiceFichierBaseEssai::FichiersAnnexesArchivesPertinentsBaseEnMemoire(
    TypeFichiersAnnexesArchives fichiersAnnexesArchive) {
  TypeFichiersAnnexesArchives pertinents;
  // Keeps the kinds that are both requested and marked relevant, before Noter so that the record
  // can show both sets. Asking for kinds 0 and 1 when 1 and 2 are relevant records 3 and 2, and
  // returns kind 1.
  for (int32_t g = 0; g <= static_cast<int32_t>(TypeFichierAnnexeArchive::FAA_ImagePageEtablissement); ++g) {
    const auto genre = static_cast<TypeFichierAnnexeArchive>(g);
    if (fichiersAnnexesArchive.Contient(genre) && annexesPertinentes.Contient(genre)) pertinents.Inclure(genre);
  }
  Noter({{u"methode"_qs, u"FichiersAnnexesArchivesPertinentsBaseEnMemoire"_qs},
         {u"demandes"_qs, static_cast<qint64>(EntierAnnexes(fichiersAnnexesArchive))},
         {u"pertinents"_qs, static_cast<qint64>(EntierAnnexes(pertinents))}});
  return pertinents;
}

// Compares the path as text, so the file need not exist yet, which matters for names about to be
// written.
QStringList NomsCheminPosixEssai(const QString& racine, const QString& chemin) {
  const QString reelle = QFileInfo(racine).canonicalFilePath();
  // The root is tried as given, then with its links resolved, since a caller may hold either form.
  // The second is empty when the root does not exist.
  for (QString base : {racine, reelle}) {
    if (base.isEmpty()) continue;
    // The closing slash stops a sibling from matching: with the root "/srv/bases", "/srv/bases2/x"
    // is not inside.
    if (!base.endsWith(u'/')) base += u'/';
    if (!chemin.startsWith(base)) continue;
    // Empty parts are kept by the split, so a doubled slash yields an empty name that goes through
    // the check below like the others.
    const QStringList noms = chemin.mid(base.size()).split(u'/');
    for (const QString& nom : noms)
      if (!plateforme::NomConfineValide(nom)) throw Exception(u"Le chemin « %1 » est refusé."_qs.arg(chemin));
    return noms;
  }
  throw Exception(u"Le chemin « %1 » n'est pas dans l'arbre du serveur."_qs.arg(chemin));
}

// No root configured is a valid case and gives a null tree, refused later by the calls that need
// one. A root that cannot be opened fails here, while the server is being set up.
std::shared_ptr<plateforme::TDossierConfine> ArbreServeurEssai(const TScenarioEssai& scenario) {
  const QString racine = scenario.systemeFichiers.racine;
  if (racine.isEmpty()) return nullptr;
  auto arbre = std::make_shared<plateforme::TDossierConfine>();
  if (!arbre->Ouvrir(racine))
    throw Exception(u"La racine du système de fichiers « %1 » ne peut pas être ouverte."_qs.arg(racine));
  return arbre;
}

std::function<QStringList(const QString&)> ResolutionCheminServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                        const TScenarioEssai& scenario) {
  // The root is copied into the function, so the scenario may go away; the proxy list is held by
  // plain pointer and must outlive it.
  return [proxies, racine = scenario.systemeFichiers.racine](const QString& chemin) {
    if (chemin.startsWith(u'/')) return NomsCheminPosixEssai(racine, chemin);
    // Looked up at each call and not when the function is built, so the file-system service may be
    // published after this one.
    TServiceSystemeFichiersEssai* systeme = SystemeFichiersEssai(*proxies);
    if (!systeme) throw Exception(u"Le chemin « %1 » ne peut pas être lu sans le système de fichiers."_qs.arg(chemin));
    const TCheminServiEssai c = systeme->Resoudre(chemin);
    if (c.EstRefuse()) throw Exception(c.refus);
    return c.noms;
  };
}

// Picks the object by comparing the scripted class name with the wire names of the known classes.
std::unique_ptr<EExceptionSerialisable> CreerRefusFichierBaseEssai(const TRefusFichierBaseScenarioEssai& refus) {
  const auto nomDe = [](const TDescripteurClasseSerialisable& d) { return QString::fromLatin1(d.nom); };
  IPtr<IResultat> resultat;
  if (refus.classe == nomDe(TErreurExtracteurArchiveInconnu::DescripteurClasse())) {
    resultat = Creer<TErreurExtracteurArchiveInconnu>();
  } else if (refus.classe == nomDe(TErreurExtracteurArchiveIdent::DescripteurClasse())) {
    resultat = Creer<TErreurExtracteurArchiveIdent>();
  } else if (refus.classe == nomDe(TErreurExtracteurArchiveNumeroHebergement::DescripteurClasse())) {
    resultat = Creer<TErreurExtracteurArchiveNumeroHebergement>();
  } else if (refus.classe == nomDe(TErreurExtracteurVersionNonSupportee::DescripteurClasse())) {
    TypeVersion fichier;
    TypeVersion hebergee;
    TypeVersion::TryDepuisChaine(refus.versionFichier, fichier);
    TypeVersion::TryDepuisChaine(refus.versionHebergee, hebergee);
    resultat = Creer<TErreurExtracteurVersionNonSupportee>(fichier, hebergee);
  }
  // The four extraction errors are result objects and not exceptions, so EResultat carries them.
  if (resultat) return std::make_unique<EResultat>(resultat);
  if (refus.classe == QString::fromLatin1(EExceptionGFADDemandeEnregistrerSous::DescripteurClasse().nom))
    return std::make_unique<EExceptionGFADDemandeEnregistrerSous>(refus.message, refus.titre);
  if (refus.classe == QString::fromLatin1(EExceptionGestionFichierADistance::DescripteurClasse().nom))
    return std::make_unique<EExceptionGestionFichierADistance>(refus.message, refus.titre);
  // An unmatched name still produces a refusal, but it keeps the message alone and drops the
  // title.
  return std::make_unique<EExceptionSerialisable>(refus.message);
}

TServiceFichierBaseServeurEssai::TServiceFichierBaseServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                 const TScenarioEssai& scenario)
    : TServiceInvocable(proxies), FAppels(std::make_shared<TFichierAppelsEssai>(scenario)) {
  DeclarerMetaInfosGestionFichierADistance();
  DeclarerMetaInfosErreursExtracteurArchive();
  FEtat = Creer<TServiceFichierBaseEssai>(ArbreServeurEssai(scenario), ResolutionCheminServeurEssai(proxies, scenario));
  // The callback shares ownership of the call log, so the log lives as long as the double may
  // still write to it.
  FEtat->surAppel = [appels = FAppels](const QJsonObject& appel) { appels->Noter(appel); };
  const TFichierBaseScenarioEssai& f = scenario.fichierBase;
  FEtat->infos.BaseChargee = f.chargee;
  FEtat->infos.NomFichier = f.nom;
  FEtat->infos.SessionModifiee = f.modifiee;
  if (!f.version.isEmpty()) TypeVersion::TryDepuisChaine(f.version, FEtat->infos.Version);
  FEtat->dernieres.MaxBasesOuvertesMemorisees = f.maxMemorisees;
  FEtat->dernieres.MaxBasesOuvertesVisibles = f.maxVisibles;
  // Taken as scripted, without passing through Charger: duplicates or entries over the limit
  // remain until the next load.
  FEtat->dernieres.DernieresBasesOuvertes.assign(f.dernieres.begin(), f.dernieres.end());
  FEtat->traces = f.traces;
  FEtat->decompacter = f.decompacter;
  FEtat->exemplesDuPoste = f.exemplesDuPoste;
  FEtat->annexesPertinentes = FichiersAnnexesDepuisEntier(f.annexesPertinentes);
  // A negative value keeps the double's own limit; zero is accepted as a limit.
  if (f.tailleMaxCopie >= 0) FEtat->tailleMaxCopie = f.tailleMaxCopie;
  FEtat->aPropos = f.aPropos;
  FEtat->carteEnMemoire = f.carte;
  FEtat->etablissement = f.etablissement;
  FEtat->rne = f.rne;
  for (const auto& [methode, liste] : f.refus) {
    std::deque<std::unique_ptr<EExceptionSerialisable>> suite;
    // The scripted order is kept, because Noter takes refusals from the front of the queue.
    for (const TRefusFichierBaseScenarioEssai& r : liste) suite.push_back(CreerRefusFichierBaseEssai(r));
    FEtat->refus[methode] = std::move(suite);
  }
}

void TServiceFichierBaseServeurEssai::EnregistrerProxies() {
  // Publishes one proxy for each of the four contracts, all leading to this same object and so to
  // one shared state.
  for (const TInfosInterface* infos :
       {InfosInterfaceDe<IServiceASFichierBase>(), InfosInterfaceDe<IServiceASFichierBaseTremline>(),
        InfosInterfaceDe<IServiceInfosFichiersServeur>(), InfosInterfaceDe<IServiceRechercheSauvegardeArchivage>()}) {
    const IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(infos));
    EnregistrerProxy(
        IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
  }
}

bool TServiceFichierBaseServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  // IServiceInfosFichiersServeurCP can be obtained by query although no proxy is registered for it
  // above.
  return RepondreInterfaces<IServiceASFichierBase, IServiceASFichierBaseTremline, IServiceInfosFichiersServeurCP,
                            IServiceInfosFichiersServeur, IServiceRechercheSauvegardeArchivage>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

TServiceFichierBaseEssai* FichierBaseEssai(const TListeProxiesServicesInvocables& proxies) {
  IPtr<IServiceASFichierBase> service;
  if (!proxies.TryGetService(service)) return nullptr;
  // Another implementation of the same contract may be published in the list; the cast then fails
  // and the answer is null. The returned double belongs to the service, so the pointer must not be
  // kept beyond it.
  auto* publie = dynamic_cast<TServiceFichierBaseServeurEssai*>(service.get());
  return publie ? &publie->Etat() : nullptr;
}

}  // namespace orvane::test
