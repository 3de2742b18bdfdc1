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

TProprietes::TypeSensLiaison Sens(TypeModeLiaison AMode) {
  return AMode == mlInitWrapper ? TProprietes::sEcrire : TProprietes::sLire;
}

// The names of an enumeration's values, from its minimum to its maximum.
QStringList NomsEnumeration(const TInfosType* enumeration) {
  QStringList noms;
  if (enumeration)
    for (const std::string_view nom : enumeration->noms) noms.append(Texte(nom));
  return noms;
}

std::vector<TClasseOptionsWrapper>& ClassesDeclarees() {
  static std::vector<TClasseOptionsWrapper> classes;
  return classes;
}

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
  const bool proprietaire = attributs.proprietaire == 0 || attributs.proprietaire == plateforme::UtilisateurEffectif();
  return proprietaire && attributs.type == plateforme::TypeEntree::Fichier && (attributs.mode & 022) == 0;
}

}  // namespace

TOptionsWrapper::TOptionsWrapper()
    : FValeurOptions(std::make_unique<TProprietes>()), FValeursParDefaut(std::make_unique<TProprietes>()) {}

TOptionsWrapper::~TOptionsWrapper() = default;

// --- Binding ---

TAutreInfo* TOptionsWrapper::AjouterAutreInfo(const QString& APathProp, const QString& ADescr) {
  auto info = std::make_unique<TAutreInfo>();
  info->Description = ADescr;
  TAutreInfo* resultat = info.get();
  FAutresInfos[APathProp.toLower()] = std::move(info);
  return resultat;
}

const TAutreInfo* TOptionsWrapper::AutreInfo(const QString& APathProp) const {
  const auto it = FAutresInfos.find(APathProp.toLower());
  return it == FAutresInfos.end() ? nullptr : it->second.get();
}

template <class V>
void TOptionsWrapper::BindValeur(const QString& APathProp, V* AVal, const V* AValDef, const QString& ADescr,
                                 TypeModeLiaison AMode) {
  FValeurOptions->Lier(APathProp, *AVal, Sens(AMode));
  if (AMode == mlInitWrapper) {
    V defaut = *AValDef;
    FValeursParDefaut->Lier(APathProp, defaut, TProprietes::sEcrire);
    AjouterAutreInfo(APathProp, ADescr);
  }
}

void TOptionsWrapper::Bind(const QString& APathProp, int32_t* AVal, const int32_t* AValDef, const QString& ADescr,
                           TypeModeLiaison AMode) {
  BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}

void TOptionsWrapper::Bind(const QString& APathProp, uint32_t* AVal, const uint32_t* AValDef, const QString& ADescr,
                           TypeModeLiaison AMode) {
  BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}

void TOptionsWrapper::Bind(const QString& APathProp, int64_t* AVal, const int64_t* AValDef, const QString& ADescr,
                           TypeModeLiaison AMode) {
  BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}

void TOptionsWrapper::Bind(const QString& APathProp, double* AVal, const double* AValDef, const QString& ADescr,
                           TypeModeLiaison AMode) {
  BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}

void TOptionsWrapper::Bind(const QString& APathProp, QString* AVal, const QString* AValDef, const QString& ADescr,
                           TypeModeLiaison AMode) {
  BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}

void TOptionsWrapper::Bind(const QString& APathProp, bool* AVal, const bool* AValDef, const QString& ADescr,
                           TypeModeLiaison AMode) {
  BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}

void TOptionsWrapper::BindDateTime(const QString& APathProp, double* AVal, const double* AValDef, const QString& ADescr,
                                   TypeModeLiaison AMode) {
  FValeurOptions->LierDateTime(APathProp, *AVal, Sens(AMode));
  if (AMode == mlInitWrapper) {
    TDateTime defaut = *AValDef;
    FValeursParDefaut->LierDateTime(APathProp, defaut, TProprietes::sEcrire);
    AjouterAutreInfo(APathProp, ADescr);
  }
}

void TOptionsWrapper::BindEnum(const QString& APathProp, uint8_t* AVal, const uint8_t* AValDef, const QString& ADescr,
                               const TInfosType* ATypeInfoEnum, TypeModeLiaison AMode) {
  if (AMode == mlValidWrapper) {
    // The low byte of the stored value, whatever its kind.
    TV valeur;
    if (FValeurOptions->Chercher(APathProp, valeur)) valeur.CopierVariante(AVal, 1);
    return;
  }
  FValeurOptions->Ajouter(APathProp, TV(static_cast<int32_t>(*AVal)));
  FValeursParDefaut->Ajouter(APathProp, TV(static_cast<int32_t>(*AValDef)));
  TAutreInfo* info = AjouterAutreInfo(APathProp, ADescr);
  if (ATypeInfoEnum) {
    info->StrDuType = Texte(ATypeInfoEnum->nom);
    info->MinEnum = static_cast<int32_t>(ATypeInfoEnum->plusBasse);
    info->ListeEnum = NomsEnumeration(ATypeInfoEnum);
  }
}

void TOptionsWrapper::BindSet(const QString& APathProp, void* AVal, const void* AValDef, const QString& ADescr,
                              int32_t ATaille, const TInfosType* ATypeInfoSetof, TypeModeLiaison AMode) {
  BindSet(APathProp, AVal, AValDef, ADescr, ATaille, AMode);
  if (AMode == mlInitWrapper && ATypeInfoSetof) {
    TAutreInfo* info = FAutresInfos[APathProp.toLower()].get();
    info->StrDuType = Texte(ATypeInfoSetof->nom);
    const TInfosType* element = ATypeInfoSetof->element;
    if (element && element->genre == TypeGenre::Enumeration) {
      info->MinEnum = static_cast<int32_t>(element->plusBasse);
      info->ListeEnum = NomsEnumeration(element);
    }
  }
}

void TOptionsWrapper::BindSet(const QString& APathProp, void* AVal, const void* AValDef, const QString& ADescr,
                              int32_t ATaille, TypeModeLiaison AMode) {
  if (AMode == mlValidWrapper) {
    FValeurOptions->GetSet(APathProp, AVal, ATaille);
    return;
  }
  FValeurOptions->AjouterSet(APathProp, AVal, ATaille);
  FValeursParDefaut->AjouterSet(APathProp, AValDef, ATaille);
  AjouterAutreInfo(APathProp, ADescr);
}

void TOptionsWrapper::BindOption(const TInfosOption& AOption, void* AVal, const void* AValDef, TypeModeLiaison AMode) {
  const QString path = Texte(AOption.chemin);
  const QString descr = Texte(AOption.description);
  // The table's offsets point at fields of the kind the genre names.
  switch (AOption.genre) {
    case TypeGenreOption::Booleen:
      Bind(path, static_cast<bool*>(AVal), static_cast<const bool*>(AValDef), descr, AMode);
      break;
    case TypeGenreOption::Cardinal:
      Bind(path, static_cast<uint32_t*>(AVal), static_cast<const uint32_t*>(AValDef), descr, AMode);
      break;
    case TypeGenreOption::Entier:
      Bind(path, static_cast<int32_t*>(AVal), static_cast<const int32_t*>(AValDef), descr, AMode);
      break;
    case TypeGenreOption::Chaine:
      Bind(path, static_cast<QString*>(AVal), static_cast<const QString*>(AValDef), descr, AMode);
      break;
    case TypeGenreOption::Enumeration:
      BindEnum(path, static_cast<uint8_t*>(AVal), static_cast<const uint8_t*>(AValDef), descr, AOption.type, AMode);
      break;
    case TypeGenreOption::Ensemble: BindSet(path, AVal, AValDef, descr, AOption.taille, AOption.type, AMode); break;
    case TypeGenreOption::DateHeure:
      BindDateTime(path, static_cast<double*>(AVal), static_cast<const double*>(AValDef), descr, AMode);
      break;
    case TypeGenreOption::Int64:
      Bind(path, static_cast<int64_t*>(AVal), static_cast<const int64_t*>(AValDef), descr, AMode);
      break;
    case TypeGenreOption::Ignoree: break;
  }
}

void TOptionsWrapper::AddSubTree(const QString& ANomClef) {
  for (TProprietes* arbre : {FValeurOptions.get(), FValeursParDefaut.get()})
    if (!arbre->ProprieteExiste(ANomClef)) arbre->Ajouter(ANomClef, TV(new TProprietes));
}

void TOptionsWrapper::Vider() {
  FValeurOptions->Vider();
  FValeursParDefaut->Vider();
  FAutresInfos.clear();
}

void TOptionsWrapper::Initialiser() {
  Vider();
  BindOptions(mlInitWrapper);
}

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

TProprietes::TypeCoupleEnumere TOptionsWrapper::OptionNumero(int32_t N) const {
  if (N >= 0) {
    int32_t i = 0;
    for (auto e = FValeurOptions->GetEnumerator(); e->MoveNext(); ++i)
      if (i == N) return e->GetCurrent();
  }
  throw EExceptionProprieteInexistante(SOptionInexistante, {N});
}

QString TOptionsWrapper::GetStrIdentifiant(int32_t N) const {
  if (N < 0 || N >= GetNbOptions()) return QString();
  return OptionNumero(N).PathProp;
}

QString TOptionsWrapper::GetStrDescription(int32_t N) const {
  const TAutreInfo* info = AutreInfo(OptionNumero(N).PathProp);
  return info ? info->Description : QString();
}

QString TOptionsWrapper::GetStrType(int32_t N) const {
  static const char16_t* const kNoms[] = {u"Integer", u"Cardinal",   u"Int64", u"Double", u"STRING",
                                          u"Boolean", u"Proprietes", u"Set",   u"Blob",   u"TDateTime"};
  const TProprietes::TypeCoupleEnumere option = OptionNumero(N);
  const TAutreInfo* info = AutreInfo(option.PathProp);
  if (info && !info->StrDuType.isEmpty()) return info->StrDuType;
  return QString::fromUtf16(kNoms[option.ValeurProp.TypeProp]);
}

QString TOptionsWrapper::GetStrValeur(int32_t N) const {
  const TProprietes::TypeCoupleEnumere option = OptionNumero(N);
  const TV& v = option.ValeurProp;
  const TAutreInfo* info = AutreInfo(option.PathProp);
  const QStringList noms = info ? info->ListeEnum : QStringList();
  const int32_t minimum = info ? info->MinEnum : 0;
  switch (v.TypeProp) {
    case TProprietes::tvInteger: {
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
      if (noms.isEmpty()) {
        TypeSetOfByte ensemble;
        std::memcpy(ensemble.octets.data(), v.VSet.data(), ensemble.octets.size());
        QString texte;
        TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble);
        return texte;
      }
      QStringList membres;
      for (int32_t i = 0; i < 256; ++i) {
        if (!((v.VSet[static_cast<size_t>(i / 8)] >> (i % 8)) & 1)) continue;
        const int32_t k = i - minimum;
        membres.append(k >= 0 && k < noms.size() ? noms[k] : QString::number(i));
      }
      return u'[' + membres.join(u", "_qs) + u']';
    }
  }
  return QString();
}

bool TOptionsWrapper::GetEstValeurParDefaut(int32_t N) const {
  const TProprietes::TypeCoupleEnumere option = OptionNumero(N);
  return option.ValeurProp == FValeursParDefaut->GetAvecException(option.PathProp);
}

bool TOptionsWrapper::EditerOptionNumero(int32_t N, QObject* AParent) {
  const TProprietes::TypeCoupleEnumere option = OptionNumero(N);
  if (option.ValeurProp.TypeProp == TProprietes::tvBoolean) {
    FValeurOptions->Affecter(option.PathProp, TV(!option.ValeurProp.VBoolean));
    return true;
  }
  const TAutreInfo* info = AutreInfo(option.PathProp);
  if (!FOptionSaisiesDiverses) return true;
  TV valeur = option.ValeurProp;
  const QString titre = Format(SModificationOption, {option.PathProp, GetStrType(N)});
  if (FOptionSaisiesDiverses->SaisirValeur(valeur, titre, AParent, info ? info->ListeEnum : QStringList(),
                                           info ? info->MinEnum : 0))
    FValeurOptions->Affecter(option.PathProp, valeur);
  return true;
}

bool TOptionsWrapper::AffecterValeurParDefautAOptionNumero(int32_t N) {
  const QString path = OptionNumero(N).PathProp;
  FValeurOptions->Affecter(path, FValeursParDefaut->GetAvecException(path));
  return true;
}

// --- Files and XML ---

QString TOptionsWrapper::FichierSauvegarde() const {
  QString& dossier = DossierSauvegarde();
  if (dossier.isEmpty()) dossier = DossierInterneApplication(QString());
  return dossier + FNomOptions + u".xml"_qs;
}

void TOptionsWrapper::OublierDossierSauvegarde() { DossierSauvegarde().clear(); }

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

bool TOptionsWrapper::FromFile(const QString& ANom) {
  const QString fichier = ANom.isEmpty() ? FichierSauvegarde() : ANom;
  if (!QFileInfo::exists(fichier)) return false;
  if (TLigneDeCommande::ParamCount() == 0) {
    const TQuestionLecture question = QuestionLecture();
    if (question && !question(Format(SQuestionLectureFichierOptions, {ClassName()}))) return false;
  }
  // A regular file, reached through a final link only when the caller named
  // it, its owner and rights checked on what was opened, and its size before
  // it is read.
  int brut = -1;
  if (!plateforme::OuvrirFichierRegulier(fichier, !ANom.isEmpty(), brut)) {
    qWarning().noquote() << "options: fichier ignoré :" << fichier << ":" << strerror(errno);
    return false;
  }
  const plateforme::TypeHandleSysteme fd(brut);
  if (!FichierDeConfiance(fd.Get())) {
    qWarning().noquote() << "options: fichier ignoré (propriétaire ou droits d'écriture douteux) :" << fichier;
    return false;
  }
  QByteArray octets;
  if (!plateforme::LireDescripteurBorne(fd.Get(), static_cast<uint64_t>(TDocumentDom::TailleMax()), octets)) {
    qWarning().noquote() << "options: fichier ignoré :" << fichier << ":" << strerror(errno);
    return false;
  }
  TDocumentDom doc;
  if (!TDocumentDom::ChargerOctets(octets, doc) || !doc.documentElement()) {
    QFile::remove(fichier);
    return false;
  }
  FValeurOptions->Vider();
  TSauvegardeurXML::LireXML(*FValeurOptions, doc.documentElement());
  try {
    Valider();
  } catch (const EExceptionPropriete&) {
    QFile::remove(fichier);
    return false;
  }
  return true;
}

void TOptionsWrapper::DeleteFile() { QFile::remove(FichierSauvegarde()); }

void TOptionsWrapper::ToXmlNode(const TNoeudDom& ANodePere) { TSauvegardeurXML::EcrireXML(*FValeurOptions, ANodePere); }

void TOptionsWrapper::FromXMLNode(const TNoeudDom& ANode) {
  FValeurOptions->Vider();
  TSauvegardeurXML::LireXML(*FValeurOptions, ANode);
  Valider();
}

// --- Start-up loading ---

void TOptionsWrapper::Declarer(TClasseOptionsWrapper AClasse) { ClassesDeclarees().push_back(AClasse); }

void TOptionsWrapper::ChargerOptionsDeclarees() {
  for (const TClasseOptionsWrapper classe : ClassesDeclarees()) classe()->FromFile();
  ClassesDeclarees().clear();
}

TOptionsWrapper::TQuestionLecture TOptionsWrapper::InstallerQuestionLecture(TQuestionLecture AQuestion) {
  return std::exchange(QuestionLecture(), AQuestion);
}

}  // namespace orvane
