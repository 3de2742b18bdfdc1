/*
 * Keeps one XML settings document in memory in step with a file that other processes may also
 * write. Construction settles the file name, then Charger leaves a usable document whatever state
 * the file was in; sections are found or created on that document, and edits reach the file only
 * through Sauver. Three fields carry a load's result to later calls: FIllisible blocks saving,
 * FDateFichier reveals foreign writes, FCorrompu reports a damaged copy. An optional watcher
 * leads, through a small handler object, to the same date comparison. A separate list holds at
 * most one store per level.
 */
#include "application/parametres/persistance_parametres_applicatif.h"

#include "foundation/base/erreurs_systeme.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/fichiers.h"
#include "foundation/values/ligne_de_commande.h"
#include "foundation/values/texte_en_entier.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/inotify_dossier.h"
#include "platform/dossiers/verrous_instances.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QDebug>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

constexpr char16_t kExtensionXcfg[] = u".xcfg";
constexpr char16_t kRacine[] = u"ROOT";
constexpr char16_t kAttributVersion[] = u"VERSION";
constexpr int kTentativesOuverture = 5;
constexpr unsigned long kPauseOuvertureMs = 100;
// The mode of the report beside a damaged file.
constexpr uint32_t kModeRapport = 0644;

// The path without its extension, and the extension with its dot (empty without one).
void SeparerExtension(const QString& chemin, QString& base, QString& extension) {
  // The dot is sought in the file name alone, so a dot in a folder name is not taken for an
  // extension.
  const QString nom = TPath::NomFichier(chemin);
  const qsizetype point = nom.lastIndexOf(u'.');
  // -1 means no dot; 0 means a name such as ".profil", whose leading dot starts the name and not
  // an extension.
  if (point <= 0) {
    base = chemin;
    extension.clear();
    return;
  }
  // For "/d/config.xcfg" the sizes are 14 and 11 and the dot is at 6: the first 9 characters give
  // "/d/config", and the extension is ".xcfg".
  base = chemin.left(chemin.size() - nom.size() + point);
  extension = nom.mid(point);
}

// Replaces what follows the last dot of the name, or appends when there is none: "outil.exe" and
// "outil" both give "outil.xcfg".
QString AvecExtensionXcfg(const QString& chemin) {
  QString base, extension;
  SeparerExtension(chemin, base, extension);
  return base + QString::fromUtf16(kExtensionXcfg);
}

// Falls back on the program's own version when no identity is registered. The text is taken once,
// at construction, so an identity registered later does not change what Sauver stamps.
QString TexteVersionIdentite() {
  IPtr<IInformationApplication> identite;
  if (TSingletonDictionnaireExtensions::TryGetExtension(identite) && identite)
    return identite->Version().EnChaine(u"."_qs);
  return TypeVersion::VersionProgramme().EnChaine(u"."_qs);
}

// The lock of a file, held for the life of the object.
class TVerrouFichier {
 public:
  explicit TVerrouFichier(const QString& nom) : handle_(plateforme::PrendreVerrouNommeEnAttendant(nom)) {
    // errno is copied at once, because later calls, the logging included, may change it before the
    // caller reports it.
    if (handle_ < 0) erreur_ = errno;
  }
  ~TVerrouFichier() { Liberer(); }
  // May be called before the end of the scope; the handle is then set to -1 so that the destructor
  // does not release it a second time.
  void Liberer() {
    if (handle_ >= 0) plateforme::LibererVerrouNomme(handle_);
    handle_ = -1;
  }
  // A copy would hold the same handle and release the lock while the other object still counts on
  // it.
  TVerrouFichier(const TVerrouFichier&) = delete;
  TVerrouFichier& operator=(const TVerrouFichier&) = delete;
  bool Pris() const { return handle_ >= 0; }
  int Erreur() const { return erreur_; }

 private:
  int handle_;
  int erreur_ = 0;
};

// The file's bytes, read with writes denied meanwhile: a regular file, not
// reached through a final link, of at most the size a document may have
// (EFBIG, checked before reading). The lock is tried kTentativesOuverture
// times, kPauseOuvertureMs apart. False with errno.
bool LireFichierPartage(const QString& chemin, QByteArray& octets) {
  int fd = -1;
  // Five tries with four pauses between them: a file kept busy by a writer costs about 400 ms
  // before the failure. An error other than EWOULDBLOCK ends the loop at once, since waiting would
  // not cure it.
  for (int tentative = 1;; ++tentative) {
    if (plateforme::OuvrirFichierLectureSansEcriture(chemin, fd)) break;
    if (errno != EWOULDBLOCK || tentative == kTentativesOuverture) return false;
    QThread::msleep(kPauseOuvertureMs);
  }
  const plateforme::TypeHandleSysteme handle(fd);
  return plateforme::LireDescripteurBorne(handle.Get(), static_cast<uint64_t>(TDocumentDom::TailleMax()), octets);
}

}  // namespace

// ---- TPersistanceParametresApplicatif

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(const QString& chemin,
                                                                   ICompagnonPersistanceParametres* compagnon,
                                                                   const QString& texteVersion)
    : TObjetInterfacable(true), FCompagnon(compagnon), FTexteVersion(texteVersion) {
  // With the program at "/usr/bin/outil", an empty path gives "/usr/bin/outil.xcfg" and "/d/"
  // gives "/d/outil.xcfg". A path that names a file is used as it stands, with no extension added.
  const QString programme = TLigneDeCommande::ParamStr(0);
  if (chemin.isEmpty())
    FNomFichier = AvecExtensionXcfg(programme);
  else if (chemin.endsWith(u'/'))
    FNomFichier = chemin + AvecExtensionXcfg(TPath::NomFichier(programme));
  else
    FNomFichier = chemin;
  // Comes last because the load needs FNomFichier. Handler, clock and sharing mode can only be set
  // afterwards, so this first load runs without them.
  Charger();
}

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(const QString& chemin,
                                                                   ICompagnonPersistanceParametres* compagnon)
    : TPersistanceParametresApplicatif(chemin, compagnon, TexteVersionIdentite()) {}

// The file name is simply appended to the folder's text, which must therefore end with a
// separator. dossiers is used before the load and must not be nil.
TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(IDossierSpecial* dossiers,
                                                                   TypeNiveauDossierSpecial niveau,
                                                                   const QString& sousDossier,
                                                                   ICompagnonPersistanceParametres* compagnon)
    : TPersistanceParametresApplicatif(dossiers->Dossier(kRacineDonneesCommunes, niveau,
                                                         kOptionCreerDossier | kOptionPaysDistribution, sousDossier) +
                                           u"config.xcfg"_qs,
                                       compagnon) {
  // Set after the delegated constructor, so the file is already loaded by now; Charger does not
  // depend on the level.
  FNiveau = niveau;
}

namespace {

QString NomFichierProgramme(IDossierSpecial* dossiers) {
  QString nom = TPath::SansExtension(TPath::NomFichier(TLigneDeCommande::ParamStr(0)));
  QString suffixe;
  // For the program "outil" and the value "test", the file is "outil_test.xcfg". A refused value
  // is logged percent-encoded, which keeps control characters out of the log, and the plain name
  // is used.
  if (TLigneDeCommande::ValeurParam(QString::fromUtf16(kCommutateurSuffixeXcfg), suffixe)) {
    if (NomDossierSur(suffixe))
      nom = u"%1_%2"_qs.arg(nom, suffixe);
    else
      qWarning().noquote() << "parametres: valeur de" << QString::fromUtf16(kCommutateurSuffixeXcfg)
                           << "ignorée :" << suffixe.toUtf8().toPercentEncoding(" ");
  }
  return TPath::Make(dossiers->DossierCourant(), nom + QString::fromUtf16(kExtensionXcfg), false);
}

}  // namespace

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(IDossierSpecial* dossiers,
                                                                   ICompagnonPersistanceParametres* compagnon)
    : TPersistanceParametresApplicatif(NomFichierProgramme(dossiers), compagnon) {
  FNiveau = NDS_Application;
}

TPersistanceParametresApplicatif::~TPersistanceParametresApplicatif() { SetSurveillance(false); }

bool TPersistanceParametresApplicatif::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPersistanceParametresApplicatifPartages>(this, iid, objet) ||
         RepondreInterfaces<IPersistanceParametresApplicatif>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Lower-casing gives spellings that differ only in case the same lock. The path is not otherwise
// normalised, so processes must spell it alike to exclude one another.
QString TPersistanceParametresApplicatif::NomVerrou(const QString& chemin) {
  return u"Global\\"_qs + EmpreinteMd5EnHexa(EmpreinteMd5DeChaine(chemin.toLower()));
}

QString TPersistanceParametresApplicatif::NomFichierCorrompu() const {
  QString base, extension;
  SeparerExtension(FNomFichier, base, extension);
  return base + u".corrompu"_qs + extension;
}

// Changes the document in memory only: the file, its recorded date and the flags are left to the
// caller.
void TPersistanceParametresApplicatif::InitialiserDocument() {
  FDocument = TXMLUtils::NouveauDocumentAvecRacine(QString::fromUtf16(kRacine));
}

TypeVersion TPersistanceParametresApplicatif::Version() {
  const QString texte = TXMLUtils::ValeurAttribut(Racine(), QString::fromUtf16(kAttributVersion));
  std::vector<uint32_t> numeros;
  // Splitting an empty text would yield one empty part, and the conversion would fail on it; the
  // early return gives a version without numbers instead.
  if (texte.isEmpty()) return TypeVersion(numeros);
  for (const QString& partie : texte.split(u'.')) numeros.push_back(static_cast<uint32_t>(TexteEnEntier32(partie)));
  return TypeVersion(std::move(numeros));
}

TNoeudDom TPersistanceParametresApplicatif::Racine() { return FDocument ? FDocument.documentElement() : TNoeudDom(); }

// Runs inside Charger, under the lock when it could be taken. Ends with an empty document and
// FCorrompu set, whether or not the file could be moved.
void TPersistanceParametresApplicatif::MettreDeCote(const QString& message) {
  const QString corrompu = NomFichierCorrompu();
  // QFile::rename does not replace an existing file, so the copy of an earlier incident must go
  // first; only the latest damaged file is kept.
  QFile::remove(corrompu);
  if (!QFile::rename(FNomFichier, corrompu)) {
    // Still in its place: it must not be saved over.
    qWarning().noquote() << "parametres: fichier endommagé impossible à écarter :" << FNomFichier;
    FIllisible = true;
  } else {
    // The file has left its place, so no date is known for it any more.
    FDateFichier = 0;
  }
  // Written as a new file renamed into place: a link planted at its name is
  // replaced, never written through.
  if (!plateforme::RemplacerFichier(corrompu + u".txt"_qs, message.toUtf8(), kModeRapport))
    qWarning().noquote() << "parametres: rapport impossible à écrire pour" << FNomFichier << ":" << strerror(errno);
  InitialiserDocument();
  FCorrompu = true;
}

// Each way out leaves a document with a root, so sections can be created after a failed load too.
// Nodes taken from the previous document do not belong to the new one and must be looked up again.
void TPersistanceParametresApplicatif::Charger() {
  FDocument = TXMLUtils::NouveauDocument();
  FIllisible = false;
  // Held until the method returns, so that reading, recording the date and setting aside form one
  // step for the other processes. A lock that cannot be had is only logged here, whereas Sauver
  // refuses to write without it.
  TVerrouFichier verrou(NomVerrou(FNomFichier));
  if (!verrou.Pris())
    qWarning().noquote() << "parametres: verrou indisponible pour" << FNomFichier << ":" << strerror(verrou.Erreur());
  // The flag comes from the disk, so damage found in an earlier run is still reported until
  // EffacerCorrompu deletes the copy.
  FCorrompu = QFile::exists(NomFichierCorrompu());
  FDateFichier = 0;
  if (!QFile::exists(FNomFichier)) {
    InitialiserDocument();
    return;
  }
  QByteArray octets;
  if (!LireFichierPartage(FNomFichier, octets)) {
    if (errno == EFBIG) {
      // Larger than any settings document: set aside as damaged.
      MettreDeCote(SErreurLectureFichierXml.Charger() + u" : "_qs + TexteSysteme(EFBIG));
      return;
    }
    // Not damaged, or not a file of the program's (a link, a FIFO): left as it is.
    qWarning().noquote() << "parametres: lecture impossible de" << FNomFichier << ":" << strerror(errno);
    // Makes Sauver refuse, as the empty document set next would otherwise replace content that
    // nobody has read.
    FIllisible = true;
    InitialiserDocument();
    return;
  }
  try {
    TDocumentDom document;
    try {
      document = TXMLUtils::DocumentDepuisOctets(octets);
    } catch (const EDOMException& e) {
      // The parser's error is turned into an Exception carrying the general message, because the
      // outer handler writes that text into the report beside the damaged file.
      throw Exception(SErreurLectureFichierXml.Charger() + u" : "_qs + e.Message());
    }
    if (!document) throw Exception(SErreurLectureFichierXml);
    FDateFichier = TFile::LastWriteFileTime(FNomFichier);
    const TNoeudDom racine = document.documentElement();
    if (!racine || racine.nodeName().toUpper() != QString::fromUtf16(kRacine)) throw Exception(SRootInvalide);
    // Assigned only once the root has been accepted, so a refused document never becomes the
    // store's own.
    FDocument = document;
  } catch (const Exception& e) {
    MettreDeCote(e.Message());
  }
}

bool TPersistanceParametresApplicatif::Sauver() {
  try {
    const TNoeudDom racine = Racine();
    // Stamped before the checks below, so the document in memory carries the new version even when
    // the save is then refused.
    if (racine) TXMLUtils::AffecterAttribut(racine, QString::fromUtf16(kAttributVersion), FTexteVersion);
    TVerrouFichier verrou(NomVerrou(FNomFichier));
    if (!verrou.Pris()) {
      qWarning().noquote() << "parametres: verrou indisponible pour" << FNomFichier << ":" << strerror(verrou.Erreur());
      return false;
    }
    // Without a handler there is nobody to tell, and the date is not compared: the last process to
    // save wins.
    if (FTraitement) {
      const uint64_t date = TFile::LastWriteFileTime(FNomFichier);
      if (date != FDateFichier) {
        // Another process wrote it: its content is not overwritten.
        FDateFichier = date;
        // Released before the call so that the handler may use Charger or Sauver, which take the
        // same lock. The new date is already recorded: unless the handler reloads, the next Sauver
        // finds equal dates and writes over the other process's content.
        verrou.Liberer();
        FTraitement->ModificationExterne(this, true);
        return false;
      }
    }
    if (FIllisible) {
      qWarning().noquote() << "parametres: non enregistré, le fichier n'a pas pu être lu :" << FNomFichier;
      return false;
    }
    plateforme::CreerDossierDonnees(TPath::Dossier(TPath::Developper(FNomFichier)));
    TXMLUtils::SauverDocument(FDocument, FNomFichier, FPartage);
    // Read again while the lock is held, so that this store's own write is not later reported as a
    // foreign change.
    FDateFichier = TFile::LastWriteFileTime(FNomFichier);
    if (FCompagnon) FCompagnon->SurSauvegarde(FDocument);
    return true;
  } catch (const Exception& e) {
    qWarning().noquote() << "parametres: enregistrement impossible de" << FNomFichier << ":" << e.Message();
    return false;
  } catch (...) {
    return false;
  }
}

void TPersistanceParametresApplicatif::Reinitialiser(bool sauvegarderAvant) {
  if (sauvegarderAvant && QFile::exists(FNomFichier)) {
    QString base, extension;
    SeparerExtension(FNomFichier, base, extension);
    const QDateTime maintenant = FHorloge ? FHorloge() : QDateTime::currentDateTime();
    // The clock is read to the minute, so two resets within one minute share a copy name.
    // QFile::copy does not overwrite, hence the existence test first: without it the second reset
    // would be taken for a failed copy and abandoned.
    const QString copie = base + u'_' + maintenant.toString(u"yyyy_MM_dd_hh_mm"_qs) + extension;
    // A copy of the same minute is kept as it is.
    if (!QFile::exists(copie) && !QFile::copy(FNomFichier, copie)) {
      qWarning().noquote() << "parametres: copie de sauvegarde impossible, réinitialisation abandonnée :" << copie;
      return;
    }
  }
  // FIllisible is not cleared here: after a load that could not read the file, the document is
  // emptied but Sauver still refuses to write it.
  InitialiserDocument();
  Sauver();
}

void TPersistanceParametresApplicatif::EffacerCorrompu() {
  const QString corrompu = NomFichierCorrompu();
  if (QFile::exists(corrompu)) QFile::remove(corrompu);
  FCorrompu = false;
}

namespace {

int32_t VersionSection(const TNoeudDom& noeud) {
  int32_t version = 1;
  const QString texte = TXMLUtils::ValeurAttribut(noeud, QString::fromUtf16(kAttributVersion));
  // Sets the default again, so that the answer is 1 whatever the failed conversion left in the
  // variable.
  if (!EssayerTexteEnEntier32(texte, version)) version = 1;
  return version;
}

}  // namespace

bool TPersistanceParametresApplicatif::TrouverSection(const QString& chemin, TNoeudDom& noeud, bool& depuisPartage,
                                                      int32_t& version) {
  // The outputs are reset first, so a failed search returns a nil node, false and 1 and nothing
  // left from an earlier call.
  noeud = TNoeudDom();
  depuisPartage = false;
  version = 1;
  if (const TNoeudDom racine = Racine()) {
    noeud = SelectionnerNoeud(racine, chemin);
    if (noeud) {
      version = VersionSection(noeud);
      return true;
    }
  }
  // Fetched on first need and then kept for the store's life; a nil answer is not kept, and the
  // companion is asked again at the next miss.
  if (FCompagnon && !FDocumentPartage) FDocumentPartage = FCompagnon->DocumentPartage();
  if (FDocumentPartage) {
    if (const TNoeudDom racine = FDocumentPartage.documentElement()) {
      noeud = SelectionnerNoeud(racine, chemin);
      if (noeud) {
        // Tells the caller that the node lies outside FDocument: changes made to it are not
        // written by Sauver.
        depuisPartage = true;
        version = VersionSection(noeud);
        return true;
      }
    }
  }
  return false;
}

TNoeudDom TPersistanceParametresApplicatif::Section(const QString& nom, int32_t version, bool remplacer) {
  const TNoeudDom racine = Racine();
  // nom serves both as the path searched and as the name of the element created, so it must be a
  // plain element name and not a path such as "A/B".
  TNoeudDom noeud = SelectionnerNoeud(racine, nom);
  if (noeud && remplacer) {
    TXMLUtils::SupprimerNoeud(noeud);
    noeud = TNoeudDom();
  }
  if (!noeud) noeud = TXMLUtils::AjouterNoeudFils(racine, nom);
  // An existing section is stamped too: asking for version 2 turns a stored VERSION="1" into "2"
  // at once. A caller that converts old content must read the version with TrouverSection first,
  // or pass 0, which leaves the attribute alone.
  if (version != 0) TXMLUtils::AffecterAttribut(noeud, QString::fromUtf16(kAttributVersion), QString::number(version));
  return noeud;
}

void TPersistanceParametresApplicatif::SetSurveillance(bool active) {
  // Repeating the current state does nothing, so the watcher is neither registered twice nor
  // dereferenced when nil.
  if (active == static_cast<bool>(FSurveillant)) return;
  if (active) {
    IPtr<ITraitementSurModificationFichier> traitement = Creer<TTraitementModifExternePersistanceApplicatif>(
        static_cast<IPersistanceParametresApplicatifPartages*>(this));
    FSurveillant = Creer<TSurveillantModificationFichier>(FNomFichier, traitement.get(),
                                                          plateforme::kNotificationDerniereEcriture);
    TServicesApplication::Ajouter(FSurveillant.get(), dsiIdle, psiIndifferent, true);
  } else {
    FSurveillant->SetActif(false);
    TServicesApplication::Enlever(FSurveillant.get());
    FSurveillant->Desabonner();
    // Released last, since the three steps above go through it; a nil FSurveillant is also what
    // SurveillanceActive reports as stopped.
    FSurveillant = nullptr;
  }
}

void TPersistanceParametresApplicatif::VerifierModificationExterne() {
  // Leaves before the date is recorded, so a change seen without a handler can still be reported
  // once one is set.
  if (!FTraitement) return;
  const uint64_t date = TFile::LastWriteFileTime(FNomFichier);
  if (date == FDateFichier) return;
  // Recorded before the call, so one change is reported once even if the handler leads back here.
  // It also satisfies the check in Sauver, so a handler that wants the other process's content
  // must reload it.
  FDateFichier = date;
  FTraitement->ModificationExterne(this, false);
}

// ---- TTraitementModifExternePersistanceApplicatif

TTraitementModifExternePersistanceApplicatif::TTraitementModifExternePersistanceApplicatif(
    IPersistanceParametresApplicatifPartages* persistance)
    : TObjetInterfacable(true), FPersistance(persistance) {}

// The name is not needed: the store compares its own file's date, which filters out notifications
// caused by its own saves.
void TTraitementModifExternePersistanceApplicatif::SurModification(const QString&) {
  FPersistance->VerifierModificationExterne();
}

// A watcher error is ignored; with a handler set, Sauver still compares the dates itself before it
// writes.
void TTraitementModifExternePersistanceApplicatif::SurErreur(const QString&, Exception*) {}

bool TTraitementModifExternePersistanceApplicatif::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementSurModificationFichier>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// ---- TListePersistanceParametresApplicatif

TListePersistanceParametresApplicatif::TListePersistanceParametresApplicatif() : TObjetInterfacable(true) {}

IPtr<IPersistanceParametresApplicatif> TListePersistanceParametresApplicatif::Get(TypeNiveauDossierSpecial niveau) {
  // QHash::value returns a default, nil pointer for a level that was not added, and does not
  // insert an entry.
  return FListe.value(niveau);
}

void TListePersistanceParametresApplicatif::Ajouter(IPersistanceParametresApplicatif* persistance) {
  const int niveau = persistance->Niveau();
  // QHash::insert would silently replace the store already there. A store built from a bare path
  // keeps the default level NDS_Application, so it cannot be listed together with the program's
  // own one.
  if (FListe.contains(niveau)) throw EListError(SDoublonsNonAutorises);
  FListe.insert(niveau, IPtr<IPersistanceParametresApplicatif>(persistance));
}

bool TListePersistanceParametresApplicatif::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IListePersistanceParametresApplicatif>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
