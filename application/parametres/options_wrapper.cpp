/*
 * Keeps a set of options in two property trees, the current values and the defaults, and moves
 * them between a bound record, an XML file or node, and an option editor. BindOptions is the
 * hinge: run in mlInitWrapper mode it copies the record into the trees, run in mlValidWrapper mode
 * it copies the value tree back into the record. Edits by number change only the tree, so Valider
 * must follow before the program sees them. A third map, keyed by lower-case path, holds the
 * descriptions and enumeration names used for display. The declared classes, the reading question
 * and the save folder are shared by all wrappers.
 */
#include "application/parametres/options_wrapper.h"

#include "foundation/base/format.h"
#include "foundation/systeme/surcharges_repertoires.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/ligne_de_commande.h"
#include "foundation/values/reglages_regionaux.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/utilisateur.h"
#include "serialisation/formatters/encodage_ensembles.h"
#include "serialisation/xml/sauvegardeur_xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SOptionInexistante, "Option inexistante : %d");

using TV = TProprietes::TypeValeurProp;

QString Texte(std::string_view texte) { return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())); }

// The direction is seen from the tree: initialising writes the variable into it, validating reads
// it back into the variable.
TProprietes::TypeSensLiaison Sens(TypeModeLiaison mode) {
  return mode == mlInitWrapper ? TProprietes::sEcrire : TProprietes::sLire;
}

// The names of an enumeration's values, from its minimum to its maximum.
QStringList NomsEnumeration(const TInfosType* enumeration) {
  QStringList noms;
  // The name at position i stands for the value minimum + i, the rule GetStrValeur relies on.
  // Without type information the list is empty and values show as numbers.
  if (enumeration)
    for (const std::string_view nom : enumeration->noms) noms.append(Texte(nom));
  return noms;
}

std::vector<TClasseOptionsWrapper>& ClassesDeclarees() {
  static std::vector<TClasseOptionsWrapper> classes;
  return classes;
}

// While no question is installed, files are read without asking.
TOptionsWrapper::TQuestionLecture& QuestionLecture() {
  static TOptionsWrapper::TQuestionLecture question = nullptr;
  return question;
}

QString& DossierSauvegarde() {
  static QString dossier;
  return dossier;
}

// An options file flips debugging and security switches: only one that
// belongs to the administrator or to the user running the program, and that
// no one else may change, is read.
bool FichierDeConfiance(int descripteur) {
  plateforme::TypeAttributsFichier attributs;
  if (!plateforme::LireAttributsDescripteur(descripteur, attributs)) return false;
  // Owner 0 is root. The mask 022 covers the write bits of group and others: mode 0644 passes,
  // while 0664 is refused because 0664 & 022 leaves 020.
  const bool proprietaire = attributs.proprietaire == 0 || attributs.proprietaire == plateforme::UtilisateurEffectif();
  return proprietaire && attributs.type == plateforme::TypeEntree::Fichier && (attributs.mode & 022) == 0;
}

}  // namespace

TOptionsWrapper::TOptionsWrapper()
    : FValeurOptions(std::make_unique<TProprietes>()), FValeursParDefaut(std::make_unique<TProprietes>()) {}

TOptionsWrapper::~TOptionsWrapper() = default;

// --- Binding ---

TAutreInfo* TOptionsWrapper::AjouterAutreInfo(const QString& pathProp, const QString& descr) {
  // The map owns the record, so the pointer returned lasts until the path is described again or
  // Vider runs. The lower-case key makes lookups ignore case.
  auto info = std::make_unique<TAutreInfo>();
  info->Description = descr;
  TAutreInfo* resultat = info.get();
  FAutresInfos[pathProp.toLower()] = std::move(info);
  return resultat;
}

// Null for a path that no binding has described, so callers must test the answer.
const TAutreInfo* TOptionsWrapper::AutreInfo(const QString& pathProp) const {
  const auto it = FAutresInfos.find(pathProp.toLower());
  return it == FAutresInfos.end() ? nullptr : it->second.get();
}

// Shared by the typed Bind overloads. Initialising stores the current value, the default and the
// description; validating only moves the value from the tree to *val, and valDef and descr go
// unused.
template <class V>
void TOptionsWrapper::BindValeur(const QString& pathProp, V* val, const V* valDef, const QString& descr,
                                 TypeModeLiaison mode) {
  FValeurOptions->Lier(pathProp, *val, Sens(mode));
  if (mode == mlInitWrapper) {
    // Lier takes a variable it could also write to, so the constant default goes through a local
    // copy.
    V defaut = *valDef;
    FValeursParDefaut->Lier(pathProp, defaut, TProprietes::sEcrire);
    AjouterAutreInfo(pathProp, descr);
  }
}

void TOptionsWrapper::Bind(const QString& pathProp, int32_t* val, const int32_t* valDef, const QString& descr,
                           TypeModeLiaison mode) {
  BindValeur(pathProp, val, valDef, descr, mode);
}

void TOptionsWrapper::Bind(const QString& pathProp, uint32_t* val, const uint32_t* valDef, const QString& descr,
                           TypeModeLiaison mode) {
  BindValeur(pathProp, val, valDef, descr, mode);
}

void TOptionsWrapper::Bind(const QString& pathProp, int64_t* val, const int64_t* valDef, const QString& descr,
                           TypeModeLiaison mode) {
  BindValeur(pathProp, val, valDef, descr, mode);
}

void TOptionsWrapper::Bind(const QString& pathProp, double* val, const double* valDef, const QString& descr,
                           TypeModeLiaison mode) {
  BindValeur(pathProp, val, valDef, descr, mode);
}

void TOptionsWrapper::Bind(const QString& pathProp, QString* val, const QString* valDef, const QString& descr,
                           TypeModeLiaison mode) {
  BindValeur(pathProp, val, valDef, descr, mode);
}

void TOptionsWrapper::Bind(const QString& pathProp, bool* val, const bool* valDef, const QString& descr,
                           TypeModeLiaison mode) {
  BindValeur(pathProp, val, valDef, descr, mode);
}

// Has its own name because its parameters are the same as those of the Bind for double, so an
// overload could not tell a date from a real number.
void TOptionsWrapper::BindDateTime(const QString& pathProp, double* val, const double* valDef, const QString& descr,
                                   TypeModeLiaison mode) {
  FValeurOptions->LierDateTime(pathProp, *val, Sens(mode));
  if (mode == mlInitWrapper) {
    TDateTime defaut = *valDef;
    FValeursParDefaut->LierDateTime(pathProp, defaut, TProprietes::sEcrire);
    AjouterAutreInfo(pathProp, descr);
  }
}

// The field is one byte but the tree holds a 32-bit integer. Validating copies a single byte back,
// so a stored 258 (0x102) gives 2, and a path absent from the tree leaves *val as it was.
void TOptionsWrapper::BindEnum(const QString& pathProp, uint8_t* val, const uint8_t* valDef, const QString& descr,
                               const TInfosType* typeInfoEnum, TypeModeLiaison mode) {
  if (mode == mlValidWrapper) {
    // The low byte of the stored value, whatever its kind.
    TV valeur;
    if (FValeurOptions->Chercher(pathProp, valeur)) valeur.CopierVariante(val, 1);
    return;
  }
  FValeurOptions->Ajouter(pathProp, TV(static_cast<int32_t>(*val)));
  FValeursParDefaut->Ajouter(pathProp, TV(static_cast<int32_t>(*valDef)));
  TAutreInfo* info = AjouterAutreInfo(pathProp, descr);
  if (typeInfoEnum) {
    info->StrDuType = Texte(typeInfoEnum->nom);
    info->MinEnum = static_cast<int32_t>(typeInfoEnum->plusBasse);
    info->ListeEnum = NomsEnumeration(typeInfoEnum);
  }
}

// Adds the type's name and the member names to what the untyped overload has bound.
void TOptionsWrapper::BindSet(const QString& pathProp, void* val, const void* valDef, const QString& descr,
                              int32_t taille, const TInfosType* typeInfoSetof, TypeModeLiaison modeParam) {
  BindSet(pathProp, val, valDef, descr, taille, modeParam);
  if (modeParam == mlInitWrapper && typeInfoSetof) {
    // The call above has just created this record; without it the map would hand back a null
    // pointer here.
    TAutreInfo* info = FAutresInfos[pathProp.toLower()].get();
    info->StrDuType = Texte(typeInfoSetof->nom);
    const TInfosType* element = typeInfoSetof->element;
    // Only sets over an enumeration get member names; the others are displayed in encoded form.
    if (element && element->genre == TypeGenre::Enumeration) {
      info->MinEnum = static_cast<int32_t>(element->plusBasse);
      info->ListeEnum = NomsEnumeration(element);
    }
  }
}

// taille is the size of the field behind val and valDef, and must fit both, since they arrive as
// untyped pointers.
void TOptionsWrapper::BindSet(const QString& pathProp, void* val, const void* valDef, const QString& descr,
                              int32_t taille, TypeModeLiaison mode) {
  if (mode == mlValidWrapper) {
    FValeurOptions->GetSet(pathProp, val, taille);
    return;
  }
  FValeurOptions->AjouterSet(pathProp, val, taille);
  FValeursParDefaut->AjouterSet(pathProp, valDef, taille);
  AjouterAutreInfo(pathProp, descr);
}

void TOptionsWrapper::BindOption(const TInfosOption& option, void* val, const void* valDef, TypeModeLiaison mode) {
  const QString path = Texte(option.chemin);
  const QString descr = Texte(option.description);
  // The table's offsets point at fields of the kind the genre names.
  switch (option.genre) {
    case TypeGenreOption::Booleen:
      Bind(path, static_cast<bool*>(val), static_cast<const bool*>(valDef), descr, mode);
      break;
    case TypeGenreOption::Cardinal:
      Bind(path, static_cast<uint32_t*>(val), static_cast<const uint32_t*>(valDef), descr, mode);
      break;
    case TypeGenreOption::Entier:
      Bind(path, static_cast<int32_t*>(val), static_cast<const int32_t*>(valDef), descr, mode);
      break;
    case TypeGenreOption::Chaine:
      Bind(path, static_cast<QString*>(val), static_cast<const QString*>(valDef), descr, mode);
      break;
    case TypeGenreOption::Enumeration:
      BindEnum(path, static_cast<uint8_t*>(val), static_cast<const uint8_t*>(valDef), descr, option.type, mode);
      break;
    case TypeGenreOption::Ensemble: BindSet(path, val, valDef, descr, option.taille, option.type, mode); break;
    case TypeGenreOption::DateHeure:
      BindDateTime(path, static_cast<double*>(val), static_cast<const double*>(valDef), descr, mode);
      break;
    case TypeGenreOption::Int64:
      Bind(path, static_cast<int64_t*>(val), static_cast<const int64_t*>(valDef), descr, mode);
      break;
    // Such a field enters neither tree, so it is neither listed nor saved.
    case TypeGenreOption::Ignoree: break;
  }
}

// Gives each tree a sub-tree of its own at this path. One that exists is left alone, which keeps
// the options already placed under it.
void TOptionsWrapper::AddSubTree(const QString& nomClef) {
  for (TProprietes* arbre : {FValeurOptions.get(), FValeursParDefaut.get()})
    if (!arbre->ProprieteExiste(nomClef)) arbre->Ajouter(nomClef, TV(new TProprietes));
}

void TOptionsWrapper::Vider() {
  FValeurOptions->Vider();
  FValeursParDefaut->Vider();
  FAutresInfos.clear();
}

// Starts again from the bound record: edits made in the tree and not yet validated are lost.
void TOptionsWrapper::Initialiser() {
  Vider();
  BindOptions(mlInitWrapper);
}

// ApresValidation comes last so that an override reads the new values in the record. It does not
// run when a binding raises.
void TOptionsWrapper::Valider() {
  BindOptions(mlValidWrapper);
  ApresValidation();
}

// --- Numbered access ---

int32_t TOptionsWrapper::GetNbOptions() const {
  int32_t n = 0;
  for (auto e = FValeurOptions->GetEnumerator(); e->MoveNext();) ++n;
  return n;
}

// Numbers start at 0; a negative one, or one at or past the count, raises.
TProprietes::TypeCoupleEnumere TOptionsWrapper::OptionNumero(int32_t n) const {
  if (n >= 0) {
    int32_t i = 0;
    for (auto e = FValeurOptions->GetEnumerator(); e->MoveNext(); ++i)
      if (i == n) return e->GetCurrent();
  }
  throw EExceptionProprieteInexistante(SOptionInexistante, {n});
}

// Unlike the other numbered accessors, answers an empty string for a number out of range: with 3
// options, 0 to 2 give a path and 3 gives nothing.
QString TOptionsWrapper::GetStrIdentifiant(int32_t n) const {
  if (n < 0 || n >= GetNbOptions()) return QString();
  return OptionNumero(n).PathProp;
}

QString TOptionsWrapper::GetStrDescription(int32_t n) const {
  const TAutreInfo* info = AutreInfo(OptionNumero(n).PathProp);
  return info ? info->Description : QString();
}

QString TOptionsWrapper::GetStrType(int32_t n) const {
  // Indexed by TypeProp, so the order must follow the enumeration of property kinds; a kind added
  // there needs its name here.
  static const char16_t* const kNoms[] = {u"Integer", u"Cardinal",   u"Int64", u"Double", u"STRING",
                                          u"Boolean", u"Proprietes", u"Set",   u"Blob",   u"TDateTime"};
  const TProprietes::TypeCoupleEnumere option = OptionNumero(n);
  const TAutreInfo* info = AutreInfo(option.PathProp);
  // The recorded name wins because the tree keeps enumerations as plain integers and would show
  // them as "Integer".
  if (info && !info->StrDuType.isEmpty()) return info->StrDuType;
  return QString::fromUtf16(kNoms[option.ValeurProp.TypeProp]);
}

QString TOptionsWrapper::GetStrValeur(int32_t n) const {
  const TProprietes::TypeCoupleEnumere option = OptionNumero(n);
  const TV& v = option.ValeurProp;
  const TAutreInfo* info = AutreInfo(option.PathProp);
  const QStringList noms = info ? info->ListeEnum : QStringList();
  const int32_t minimum = info ? info->MinEnum : 0;
  switch (v.TypeProp) {
    case TProprietes::tvInteger: {
      // Rank of the value among the names: with a minimum of 1, the value 3 has rank 2 and shows
      // the third name. The subtraction is done in 64 bits so that it cannot overflow.
      const int64_t k = static_cast<int64_t>(v.VInteger) - minimum;
      if (k >= 0 && k < noms.size()) return noms[static_cast<qsizetype>(k)];
      return QString::number(k);
    }
    case TProprietes::tvCardinal: return QString::number(v.VCardinal);
    case TProprietes::tvInt64: return QString::number(v.VInt64);
    case TProprietes::tvDouble: return TSauvegardeurXML::ReelEnTexte(v.VDouble);
    case TProprietes::tvString: return v.AsString();
    case TProprietes::tvBoolean: return v.VBoolean ? u"TRUE"_qs : u"FALSE"_qs;
    case TProprietes::tvProprietes: return u"..."_qs;
    case TProprietes::tvBlob: return u"Blob"_qs;
    case TProprietes::tvTDateTime: return FormatDateTime(u"c", v.VTDateTime, ReglagesRegionauxCourants());
    case TProprietes::tvSet: {
      // Without member names the whole bitmap is shown in its encoded text form.
      if (noms.isEmpty()) {
        TypeSetOfByte ensemble;
        std::memcpy(ensemble.octets.data(), v.VSet.data(), ensemble.octets.size());
        QString texte;
        TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble);
        return texte;
      }
      QStringList membres;
      for (int32_t i = 0; i < 256; ++i) {
        // Member i is bit i % 8 of byte i / 8: member 10 is bit 2 of byte 1. With a minimum of 0
        // and the two names A and B, a set holding 0 and 5 reads "[A, 5]".
        if (!((v.VSet[static_cast<size_t>(i / 8)] >> (i % 8)) & 1)) continue;
        const int32_t k = i - minimum;
        membres.append(k >= 0 && k < noms.size() ? noms[k] : QString::number(i));
      }
      return u'[' + membres.join(u", "_qs) + u']';
    }
  }
  return QString();
}

// Raises when the default tree has nothing at this path, which can happen for an option that came
// from a file and was never bound.
bool TOptionsWrapper::GetEstValeurParDefaut(int32_t n) const {
  const TProprietes::TypeCoupleEnumere option = OptionNumero(n);
  return option.ValeurProp == FValeursParDefaut->GetAvecException(option.PathProp);
}

// A boolean is flipped at once with no dialog; other kinds go to the installed editor. The change
// stays in the value tree until Valider.
bool TOptionsWrapper::EditerOptionNumero(int32_t n, QObject* parent) {
  const TProprietes::TypeCoupleEnumere option = OptionNumero(n);
  if (option.ValeurProp.TypeProp == TProprietes::tvBoolean) {
    FValeurOptions->Affecter(option.PathProp, TV(!option.ValeurProp.VBoolean));
    return true;
  }
  const TAutreInfo* info = AutreInfo(option.PathProp);
  // With no editor installed the option keeps its value, and the answer is still true.
  if (!FOptionSaisiesDiverses) return true;
  // The editor works on a copy, so a cancelled entry leaves the tree untouched.
  TV valeur = option.ValeurProp;
  const QString titre = Format(SModificationOption, {option.PathProp, GetStrType(n)});
  if (FOptionSaisiesDiverses->SaisirValeur(valeur, titre, parent, info ? info->ListeEnum : QStringList(),
                                           info ? info->MinEnum : 0))
    FValeurOptions->Affecter(option.PathProp, valeur);
  return true;
}

// Changes the value tree only, like an edit; Valider carries the default to the record.
bool TOptionsWrapper::AffecterValeurParDefautAOptionNumero(int32_t n) {
  const QString path = OptionNumero(n).PathProp;
  FValeurOptions->Affecter(path, FValeursParDefaut->GetAvecException(path));
  return true;
}

// --- Files and XML ---

QString TOptionsWrapper::FichierSauvegarde() const {
  // The folder is worked out on first need and then reused by every wrapper. The file name is
  // appended directly, so the folder must end with its separator.
  QString& dossier = DossierSauvegarde();
  if (dossier.isEmpty()) dossier = DossierInterneApplication(QString());
  return dossier + FNomOptions + u".xml"_qs;
}

// Makes the next FichierSauvegarde work the folder out again, for all wrappers.
void TOptionsWrapper::OublierDossierSauvegarde() { DossierSauvegarde().clear(); }

// Saves the value tree, not the bound record: a change made directly in the record is written only
// after Initialiser has brought it into the tree. Property and DOM exceptions derived from
// Exception become a warning and false.
bool TOptionsWrapper::ToFile() {
  const QString fichier = FichierSauvegarde();
  try {
    TDocumentDom doc = TDocumentDom::Creer();
    const TNoeudDom racine = doc.appendChild(doc.createElement(u"Options"_qs));
    if (!racine) return false;
    TSauvegardeurXML::EcrireXML(*FValeurOptions, racine);
    // Written aside, synced and renamed over the old file: never half-written.
    if (!QDir().mkpath(QFileInfo(fichier).absolutePath())) {
      qWarning().noquote() << "options: dossier impossible à créer pour" << fichier;
      return false;
    }
    QSaveFile f(fichier);
    // Each step runs only if the one before succeeded; short of commit, QSaveFile drops its
    // temporary file and the old one stays. The rights amount to 0644, which meets the write-bit
    // test that FromFile applies on the next reading.
    if (f.open(QIODevice::WriteOnly) &&
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther) &&
        f.write(doc.xml().toUtf8()) >= 0 && f.commit())
      return true;
    qWarning().noquote() << "options: enregistrement impossible de" << fichier << ":" << f.errorString();
  } catch (const Exception& e) {
    qWarning().noquote() << "options: enregistrement impossible de" << fichier << ":" << e.Message();
  }
  return false;
}

bool TOptionsWrapper::FromFile(const QString& nom) {
  const QString fichier = nom.isEmpty() ? FichierSauvegarde() : nom;
  // No file is an ordinary case, answered without a warning; the record keeps its values.
  if (!QFileInfo::exists(fichier)) return false;
  // The question is put only when the program was started without arguments, so a run with a
  // command line never waits for an answer.
  if (TLigneDeCommande::ParamCount() == 0) {
    const TQuestionLecture question = QuestionLecture();
    if (question && !question(Format(SQuestionLectureFichierOptions, {ClassName()}))) return false;
  }
  // A regular file, reached through a final link only when the caller named
  // it, its owner and rights checked on what was opened, and its size before
  // it is read.
  int brut = -1;
  if (!plateforme::OuvrirFichierRegulier(fichier, !nom.isEmpty(), brut)) {
    qWarning().noquote() << "options: fichier ignoré :" << fichier << ":" << strerror(errno);
    return false;
  }
  const plateforme::TypeHandleSysteme fd(brut);
  // Checks the open descriptor rather than the path, so the file examined is the very one read
  // below, even if the name is given to another file meanwhile.
  if (!FichierDeConfiance(fd.Get())) {
    qWarning().noquote() << "options: fichier ignoré (propriétaire ou droits d'écriture douteux) :" << fichier;
    return false;
  }
  QByteArray octets;
  // Reading stops at the largest size the XML parser accepts, so a huge file is refused before it
  // fills memory.
  if (!plateforme::LireDescripteurBorne(fd.Get(), static_cast<uint64_t>(TDocumentDom::TailleMax()), octets)) {
    qWarning().noquote() << "options: fichier ignoré :" << fichier << ":" << strerror(errno);
    return false;
  }
  TDocumentDom doc;
  if (!TDocumentDom::ChargerOctets(octets, doc) || !doc.documentElement()) {
    // Content that does not parse is deleted, even when the caller named the file, so the next
    // start does not meet it again. The tree and the record are still untouched here.
    QFile::remove(fichier);
    return false;
  }
  // Emptied only once the document has parsed. From here the tree holds what the file brings,
  // while the defaults and descriptions stay from the initial binding.
  FValeurOptions->Vider();
  TSauvegardeurXML::LireXML(*FValeurOptions, doc.documentElement());
  try {
    Valider();
  } catch (const EExceptionPropriete&) {
    // A value of the wrong kind condemns the whole file. Fields bound before the failing one
    // already have their new values, and ApresValidation has not run.
    QFile::remove(fichier);
    return false;
  }
  return true;
}

// Removes the file only; the tree and the record keep their values, and a failed removal is not
// reported.
void TOptionsWrapper::DeleteFile() { QFile::remove(FichierSauvegarde()); }

void TOptionsWrapper::ToXmlNode(const TNoeudDom& nodePere) { TSauvegardeurXML::EcrireXML(*FValeurOptions, nodePere); }

// Same path as FromFile after parsing, but a property exception from Valider reaches the caller,
// with the tree already replaced.
void TOptionsWrapper::FromXMLNode(const TNoeudDom& node) {
  FValeurOptions->Vider();
  TSauvegardeurXML::LireXML(*FValeurOptions, node);
  Valider();
}

// --- Start-up loading ---

void TOptionsWrapper::Declarer(TClasseOptionsWrapper classe) { ClassesDeclarees().push_back(classe); }

void TOptionsWrapper::ChargerOptionsDeclarees() {
  // Each wrapper lives just for its own reading; what it loaded remains in the variable it is
  // bound to. The result is ignored, so a missing or refused file does not stop the next ones.
  for (const TClasseOptionsWrapper classe : ClassesDeclarees()) classe()->FromFile();
  // A second call without new declarations loads nothing.
  ClassesDeclarees().clear();
}

// Answers the previous question so that the caller can put it back; nullptr removes the question.
TOptionsWrapper::TQuestionLecture TOptionsWrapper::InstallerQuestionLecture(TQuestionLecture question) {
  return std::exchange(QuestionLecture(), question);
}

}  // namespace orvane
