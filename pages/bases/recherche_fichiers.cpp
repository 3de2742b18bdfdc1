/*
 * Searches a folder tree for files and supplies the rules around that search: name matching,
 * sortable rows, display texts and remembered parameters. Parcourir walks the tree recursively,
 * asks Correspond about each regular file's name and passes a filled TypeLigne to SurFichier.
 * Between entries Pomper can let pending events run, and this is where a stop request can reach
 * FArret, which unwinds the whole recursion. The parameters are independent of the scan: they are
 * read at construction, changed in memory under a modification flag, and written by an explicit
 * SauverSiNecessaire.
 */
#include "pages/bases/recherche_fichiers.h"

#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/fichiers.h"
#include "foundation/text/comparaisons.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvane {

namespace {

constexpr char16_t kElementHisto[] = u"HistoRepertoires";
constexpr char16_t kElementExtensions[] = u"extensions";
constexpr char16_t kElementDimensions[] = u"dimensions";

// The pseudo file systems of the system, never entered.
constexpr const char16_t* kDossiersSystemeVirtuels[] = {u"/proc", u"/sys", u"/dev"};

// Reached once the posted marker ran, that is once the loop took one turn.
class TConditionUnTour : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionUnTour() : TObjetInterfacable(true) {}
  // A stop request also ends the wait, since the marker might then not run.
  bool EstAtteinte(bool arretDemande, bool) override { return arretDemande || FTour; }
  bool FTour = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

bool DebutSansCasse(const QString& nom, QStringView debut) { return nom.startsWith(debut, Qt::CaseInsensitive); }

}  // namespace

bool EstDossierSystemeVirtuel(const QString& chemin) {
  // Cleaning drops the trailing separator, so "/proc/" equals "/proc". Below a root, the
  // comparison includes the separator, so "/process" is not taken for "/proc".
  const QString propre = QDir::cleanPath(chemin);
  for (const char16_t* racine : kDossiersSystemeVirtuels) {
    const QString r = QString::fromUtf16(racine);
    if (propre == r || propre.startsWith(r + u'/')) return true;
  }
  return false;
}

bool NomCorrespondAuxExtensions(const QString& nom, const QString& texteExtensions) {
  // The added ";" lets the last mask match like the others, and prevents "*.doc" from matching
  // inside "*.docx".
  const QString texte = texteExtensions + u';';
  const qsizetype point = nom.lastIndexOf(u'.');
  const QString extension = point < 0 ? QString() : nom.mid(point);
  // The last dot of "a.arch.zip" gives ".zip", which would miss the mask "*.arch.zip"; hence the
  // two double extensions are tested first. A plain "b.zip" still needs "*.zip" in the text.
  if (extension.compare(u".zip"_qs, Qt::CaseInsensitive) == 0) {
    if (nom.endsWith(u".arch.zip"_qs, Qt::CaseInsensitive) && texte.contains(u"*.arch.zip;"_qs, Qt::CaseInsensitive))
      return true;
    if (nom.endsWith(u".sauv.zip"_qs, Qt::CaseInsensitive) && texte.contains(u"*.sauv.zip;"_qs, Qt::CaseInsensitive))
      return true;
  }
  return !extension.isEmpty() && texte.contains(u'*' + extension + u';', Qt::CaseInsensitive);
}

TypeEntreesExtensions ConstruireEntreesExtensions(const QStringList& extensions, const QString& texteMemorise) {
  TypeEntreesExtensions resultat;
  QString combinee;
  for (const QString& e : extensions) {
    const QString masque = u'*' + e;
    resultat.Entrees.append(masque);
    const qsizetype point = e.lastIndexOf(u'.');
    // The test uses the last extension, because "*.zip" already covers ".arch.zip": {".zip",
    // ".arch.zip"} combines to "*.zip". In the reverse order both masks stay, giving
    // "*.arch.zip;*.zip".
    const QString propre = u'*' + (point < 0 ? e : e.mid(point)) + u';';
    if (!(combinee + u';').contains(propre)) combinee += u';' + masque;
    if (resultat.Selection < 0 && masque == texteMemorise)
      resultat.Selection = static_cast<int32_t>(resultat.Entrees.size() - 1);
  }
  if (extensions.size() > 1) {
    if (combinee.startsWith(u';')) combinee.remove(0, 1);
    resultat.Entrees.append(combinee);
    if (resultat.Selection < 0 && combinee == texteMemorise)
      resultat.Selection = static_cast<int32_t>(resultat.Entrees.size() - 1);
  }
  // An empty list keeps Selection at -1; otherwise an unknown stored text falls back to entry 0.
  if (resultat.Selection < 0 && !resultat.Entrees.isEmpty()) resultat.Selection = 0;
  return resultat;
}

// For 3 files, 12 folders and no stop: "3 fichier(s) trouvé(s) sur 12 dossiers parcourus."
QString TexteStatutRecherche(int32_t fichiers, int32_t dossiers, bool stoppee) {
  return u"%1 %2 %3 %4"_qs.arg(fichiers)
      .arg(SFichiersTrouvesSur.Charger())
      .arg(dossiers)
      .arg(stoppee ? SDossiersParcourusStoppee.Charger() : SDossiersParcourus.Charger());
}

TDateTime QDateTimeEnDateTime(const QDateTime& date) {
  const QDateTime local = date.toLocalTime();
  const QDate d = local.date();
  const QTime t = local.time();
  return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

QDateTime DateTimeEnQDateTime(TDateTime date) {
  // A value that cannot be decoded gives an invalid QDateTime, which TexteDateLigne turns into an
  // empty text.
  try {
    const ChampsDateTime c = DecodeDateTime(date);
    return QDateTime(QDate(static_cast<int>(c.annee), c.mois, c.jour),
                     QTime(c.heure, c.minute, c.seconde, c.milliseconde));
  } catch (const Exception&) {
    return QDateTime();
  }
}

QString TexteTailleLigne(const TypeLigne& ligne) {
  // The clamp comes before the unsigned conversion, where -1 would become an enormous size.
  return TFile::TailleEnChaine(static_cast<uint64_t>(std::max<int64_t>(ligne.Taille, 0)));
}

QString TexteDateLigne(const TypeLigne& ligne) {
  return DateTimeEnQDateTime(ligne.DateModif).toString(u"dd/MM/yyyy HH:mm:ss"_qs);
}

// The position in FIndex is the column number that Index accepts, so both must change together.
// Each comparison returns 0 for equal values, which the orders admit since they are not unique.
TXiLigne::TXiLigne() {
  FIndex[0] = CreerOrdre(false, [](const TypeLigne& a, const TypeLigne& b, int32_t) {
    int32_t r = 0;
    ComparerChainesSansCasse(a.Nom, b.Nom, r);
    return r;
  });
  FIndex[1] = CreerOrdre(false, [](const TypeLigne& a, const TypeLigne& b, int32_t) {
    int32_t r = 0;
    ComparerChainesSansCasse(a.Dossier, b.Dossier, r);
    return r;
  });
  FIndex[2] = CreerOrdre(false, [](const TypeLigne& a, const TypeLigne& b, int32_t) {
    int32_t r = 0;
    ComparerEntiers64(a.Taille, b.Taille, r);
    return r;
  });
  FIndex[3] = CreerOrdre(false, [](const TypeLigne& a, const TypeLigne& b, int32_t) {
    int32_t r = 0;
    ComparerReels(a.DateModif, b.DateModif, r);
    return r;
  });
}

TIndexComparaison<TypeLigne>* TXiLigne::Index(int32_t colonne) const {
  return colonne >= 0 && colonne < 4 ? FIndex[colonne] : nullptr;
}

std::vector<Cardinal> TXiLigne::Numeros(int32_t colonne) {
  TIndexComparaison<TypeLigne>* index = Index(colonne);
  return index ? index->Numeros() : std::vector<Cardinal>();
}

// The rows are copies, read one by one through the article numbers of the column's order; an
// unknown column gives an empty list.
std::vector<TypeLigne> TXiLigne::Lignes(int32_t colonne) {
  std::vector<TypeLigne> lignes;
  for (const Cardinal numero : Numeros(colonne)) {
    TypeLigne ligne;
    LireArticle(numero, ligne);
    lignes.push_back(ligne);
  }
  return lignes;
}

void TParcoursFichiers::Parcourir(const QString& dossier) {
  FFichiers = 0;
  FDossiers = 0;
  // A stop requested before the scan starts is forgotten here.
  FArret = false;
  // Paths stay in the file system's bytes during the descent and are decoded for display and
  // tests, so re-encoding cannot alter a folder's name. The trailing "/" is required by
  // ParcourirDossier, which appends names directly; an empty path becomes "/".
  QByteArray racine = QFile::encodeName(dossier);
  if (!racine.endsWith('/')) racine += '/';
  ParcourirDossier(racine);
}

void TParcoursFichiers::ParcourirDossier(const QByteArray& dossier) {
  // Counted before the tests below, so a pseudo file system or an unreadable folder still adds
  // one.
  ++FDossiers;
  if (EstDossierSystemeVirtuel(QFile::decodeName(dossier))) return;
  std::error_code erreur;
  // The error code replaces exceptions, and a folder refused for lack of permission behaves as an
  // empty one.
  std::filesystem::directory_iterator it(std::filesystem::path(dossier.toStdString()),
                                         std::filesystem::directory_options::skip_permission_denied, erreur);
  if (erreur) return;
  for (; !FArret && it != std::filesystem::directory_iterator(); it.increment(erreur)) {
    if (erreur) break;
    // Separate from the iteration's error: a failed type test just returns false, so a file
    // deleted meanwhile is passed over and the loop goes on.
    std::error_code e;
    const QByteArray nomOctets = QByteArray::fromStdString(it->path().filename().native());
    // Must precede the folder test, which follows links: a link to a parent folder would otherwise
    // make the recursion loop.
    if (it->is_symlink(e)) {
      // Links are neither entered nor listed.
    } else if (it->is_directory(e)) {
      const QString nom = QFile::decodeName(nomOctets);
      // The dot rule concerns folders; a file such as ".a.zip" is still offered to Correspond.
      if (!nom.startsWith(u'.') && !DebutSansCasse(nom, u"$Recycle")) ParcourirDossier(dossier + nomOctets + '/');
    } else if (it->is_regular_file(e)) {
      const QString nom = QFile::decodeName(nomOctets);
      // Without Correspond nothing is found; without SurFichier the matches are still counted.
      if (Correspond && Correspond(nom)) {
        const QFileInfo infos(QFile::decodeName(dossier + nomOctets));
        TypeLigne ligne;
        ligne.Nom = nom;
        ligne.Dossier = QFile::decodeName(dossier);
        ligne.Taille = infos.size();
        ligne.DateModif = QDateTimeEnDateTime(infos.lastModified());
        ++FFichiers;
        if (SurFichier) SurFichier(ligne);
      }
    }
    // A stop raised in a subfolder ends each enclosing level here, before another Pomper. One
    // raised inside Pomper is caught by the loop's condition.
    if (FArret) break;
    if (Pomper) Pomper();
  }
}

void TraiterUnTourDEvenements(IAttente* attente) {
  if (!attente || !QCoreApplication::instance()) return;
  const IPtr<TConditionUnTour> condition(Creer<TConditionUnTour>());
  // Queued before the wait begins, so the marker runs in the loop's turn. The lambda holds its own
  // reference, which keeps the condition alive if the wait ends first.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [condition] { condition->FTour = true; }, Qt::QueuedConnection);
  attente->Attendre(condition.get(), 0);
}

bool BornesDialogueMemorisees(const QRect& memorisees, const QRect& bureau, QRect& bornes) {
  if (memorisees.top() == 0) return false;
  // The dialog is moved before it is shrunk. On a 1920 wide desktop starting at 0, left 1700 with
  // width 400 gives min(1700, 1520) = 1520 and keeps 400; a width of 2400 gives left 0 and width
  // 1920.
  const int32_t gauche = std::max(bureau.left(), std::min(memorisees.left(), bureau.width() - memorisees.width()));
  const int32_t haut = std::max(bureau.top(), std::min(memorisees.top(), bureau.height() - memorisees.height()));
  const int32_t largeur = std::min(memorisees.width(), bureau.width() - gauche);
  const int32_t hauteur = std::min(memorisees.height(), bureau.height() - haut);
  bornes = QRect(gauche, haut, largeur, hauteur);
  return true;
}

TStockageParametresRechercherBases::TStockageParametresRechercherBases(IPersistanceParametresApplicatif* persistance)
    : FPersistance(persistance) {
  Lire();
}

// Saves nothing: changes not passed to SauverSiNecessaire are lost.
TStockageParametresRechercherBases::~TStockageParametresRechercherBases() = default;

void TStockageParametresRechercherBases::Lire() {
  FHistoRepertoires.clear();
  FExtensions.clear();
  FModification = false;
  if (!FPersistance) return;
  TNoeudDom noeud;
  bool depuisPartage = false;
  int32_t version = 0;
  if (!FPersistance->TrouverSection(QString::fromUtf16(kNoeudRechercheFichiers), noeud, depuisPartage, version) ||
      !noeud)
    return;
  const QString histo = TXMLUtils::ValeurTexte(noeud, QString::fromUtf16(kElementHisto) + u"/text ()"_qs, QString());
  if (!histo.isEmpty()) FHistoRepertoires = histo.split(u';');
  // Going backwards keeps the remaining indexes valid after a removal. Vanished folders go before
  // the limit is applied, so they take no place in it, and the modification flag stays unset.
  for (qsizetype i = FHistoRepertoires.size() - 1; i >= 0; --i)
    if (!QFileInfo(FHistoRepertoires.at(i)).isDir()) FHistoRepertoires.removeAt(i);
  while (FHistoRepertoires.size() > kMaxHistoRepertoires) FHistoRepertoires.removeLast();
  FExtensions = TXMLUtils::ValeurTexte(noeud, QString::fromUtf16(kElementExtensions) + u"/text ()"_qs, QString());
  const TNoeudDom dimensions = SelectionnerNoeud(noeud, QString::fromUtf16(kElementDimensions));
  if (dimensions) {
    FTop = TXMLUtils::ValeurAttributInt(dimensions, u"top"_qs, 0);
    FLeft = TXMLUtils::ValeurAttributInt(dimensions, u"left"_qs, 0);
    FHeight = TXMLUtils::ValeurAttributInt(dimensions, u"height"_qs, 0);
    FWidth = TXMLUtils::ValeurAttributInt(dimensions, u"width"_qs, 0);
  }
}

void TStockageParametresRechercherBases::SauverSiNecessaire() {
  if (!FModification || !FPersistance) return;
  const TNoeudDom section =
      FPersistance->Section(QString::fromUtf16(kNoeudRechercheFichiers), kVersionRechercheFichiers, true);
  TXMLUtils::AjouterNoeudTexte(section, QString::fromUtf16(kElementHisto), FHistoRepertoires.join(u';'));
  TXMLUtils::AjouterNoeudTexte(section, QString::fromUtf16(kElementExtensions), FExtensions);
  const TNoeudDom dimensions = TXMLUtils::AjouterNoeudFils(section, QString::fromUtf16(kElementDimensions));
  const std::pair<const char16_t*, int32_t> valeurs[] = {
      {u"top", FTop}, {u"left", FLeft}, {u"height", FHeight}, {u"width", FWidth}};
  // Zero and negative values are not written, and Lire reads a missing attribute as 0.
  for (const auto& [nom, valeur] : valeurs)
    if (valeur > 0) TXMLUtils::AffecterAttribut(dimensions, QString::fromUtf16(nom), QString::number(valeur));
  FPersistance->Sauver();
  // Cleared after the save, so an exception there leaves the change pending for the next call.
  FModification = false;
}

bool TStockageParametresRechercherBases::AjouterRepertoire(const QString& repertoire, bool sansSelectionner) {
  // The comparison is exact: "/a" and "/a/" are two entries. With A, B, C stored, adding C gives
  // C, A, B, or changes nothing with sansSelectionner; an unknown folder goes first in both cases.
  const qsizetype position = FHistoRepertoires.indexOf(repertoire);
  if (position == 0) return false;
  if (position > 0) {
    if (sansSelectionner) return false;
    FHistoRepertoires.removeAt(position);
  }
  FHistoRepertoires.prepend(repertoire);
  while (FHistoRepertoires.size() > kMaxHistoRepertoires) FHistoRepertoires.removeLast();
  FModification = true;
  return true;
}

void TStockageParametresRechercherBases::SetExtensions(const QString& extensions) {
  // Setting the same text again must not trigger a save.
  if (extensions == FExtensions) return;
  FExtensions = extensions;
  FModification = true;
}

void TStockageParametresRechercherBases::MemoriserDimensions(const QRect& bornes) {
  FTop = bornes.top();
  FLeft = bornes.left();
  FHeight = bornes.height();
  FWidth = bornes.width();
  // Set even when the bounds are unchanged, so the next SauverSiNecessaire writes.
  FModification = true;
}

}  // namespace orvane
