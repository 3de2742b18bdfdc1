#include "timetable/carte_identite.h"

#include "foundation/base/exceptions.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "foundation/text/flux_texte.h"
#include "serialisation/formatters/formateur_xml.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QHash>

#include <QRegularExpression>

namespace orvane {

namespace {

// Used for writing; LireDepuisTexteXml spells the same name in its own path literal, so the two
// must change together or written cards stop being readable.
constexpr char16_t kRacine[] = u"CARTEIDENTITE";
constexpr char16_t kVersion[] = u"VERSION";
constexpr char16_t kDateConstruction[] = u"DATECONSTRUCTION";
constexpr char16_t kDateEcriture[] = u"DATEECRITURE";
constexpr char16_t kNomBaseOriginal[] = u"NOMBASEORIGINAL";
constexpr char16_t kReferenceClient[] = u"REFERENCECLIENT";

// Indexed by TypeCompteCarteIdentite, so entry n must name the element of enumerator n: NBCOURS
// sits at index 10, the value of CCI_Cours. A swapped pair would still compile and exchange two
// counts on both reading and writing. A forgotten entry also compiles and leaves a null pointer at
// the end.
constexpr const char16_t* kElementsComptes[kNombreComptesCarteIdentite] = {u"NBMATIERES",
                                                                           u"NBPROFS",
                                                                           u"NBCLASSES",
                                                                           u"NBPARTIES",
                                                                           u"NBGROUPES",
                                                                           u"NBSALLES",
                                                                           u"NBSITES",
                                                                           u"NBELEVES",
                                                                           u"NBRESPONSABLES",
                                                                           u"NBPERSONNELS",
                                                                           u"NBCOURS",
                                                                           u"NBCOURSPLACES",
                                                                           u"NBCOURSNONPLACES",
                                                                           u"NBCOURSENECHEC",
                                                                           u"NBCONSEILS",
                                                                           u"NBRENCONTRES",
                                                                           u"NBABSENCESRESSOURCES",
                                                                           u"NBMEFS",
                                                                           u"NBSERVICEPREVISIONNELS",
                                                                           u"NBDEVOIRS",
                                                                           u"NBEVALUATIONS",
                                                                           u"NBABSENCESELEVES",
                                                                           u"NBNOTES",
                                                                           u"NBAPPREC",
                                                                           u"NBDOCJOINT",
                                                                           u"NBANCIENELEVE",
                                                                           u"NBSANCTION",
                                                                           u"NBRETARD",
                                                                           u"NBSUIVI",
                                                                           u"NBPUNITION",
                                                                           u"NBCAHIERTEXTE",
                                                                           u"NBAMENAGEMENTS"};

// The text of the element of that name; null when the element is missing
// or holds no text.
QString TexteElement(const QHash<QString, QString>& textes, const char16_t* nom) {
  // QHash::value gives a null QString for an unknown name, the same as the walk stores for an
  // element without text. Callers rely on isNull for this, not on isEmpty.
  return textes.value(QString::fromUtf16(nom));
}

void EcrireElement(IFormatter* formateur, const char16_t* nom, const QString& valeur) {
  formateur->OuvrirElementEcriture(QString::fromUtf16(nom));
  formateur->EcrireChaine(valeur);
  formateur->FermerElementEcriture();
}

}  // namespace

// Surrounding blanks are ignored and the rest must match whole: "2024-3-5" reads as midnight of
// that day, while "2024-03-05 14:30", without seconds, gives 0. As 0 is also the value of
// 1899-12-30 00:00:00, that moment cannot be told from an absent date.
TDateTime DateCarteIdentiteDepuisTexte(const QString& texte) {
  static const QRegularExpression forme(uR"(^(\d{4})-(\d{1,2})-(\d{1,2})(?: (\d{1,2}):(\d{1,2}):(\d{1,2}))?$)"_qs);
  const QRegularExpressionMatch m = forme.match(texte.trimmed());
  if (!m.hasMatch()) return 0;
  // Day and time are encoded apart and joined at the end. For 1899-12-29 06:00 the day is -1 and
  // the time 0.25, so the result is -1.25; a plain sum would give -0.75, which falls on the 30th.
  TDateTime date = 0;
  TDateTime heure = 0;
  // The pattern checks digits, not the calendar: 2023-02-30 matches and is refused here.
  if (!TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date)) return 0;
  // Without a time the optional group takes no part in the match and the last captured index stays
  // at 3, so heure remains 0. An impossible time such as 25:00:00 discards the valid date as well.
  if (m.lastCapturedIndex() >= 6 &&
      !TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), 0, heure))
    return 0;
  // Before 1899-12-30 the time of day still counts forward from midnight.
  return date < 0 ? date - heure : date + heure;
}

// Year padded to four digits because the reader demands exactly four; the fields end at the
// second, so any milliseconds are dropped. A date of 0 comes out as "1899-12-30 00:00:00" and
// reads back as 0.
QString TexteDateCarteIdentite(TDateTime date) {
  const ChampsDateTime c = DecodeDateTime(date);
  return u"%1-%2-%3 %4:%5:%6"_qs.arg(c.annee, 4, 10, QLatin1Char('0'))
      .arg(c.mois, 2, 10, QLatin1Char('0'))
      .arg(c.jour, 2, 10, QLatin1Char('0'))
      .arg(c.heure, 2, 10, QLatin1Char('0'))
      .arg(c.minute, 2, 10, QLatin1Char('0'))
      .arg(c.seconde, 2, 10, QLatin1Char('0'));
}

// The index is not checked: compte must be one of the declared enumerators.
QString ElementCompteCarteIdentite(TypeCompteCarteIdentite compte) {
  return QString::fromUtf16(kElementsComptes[compte]);
}

// ---- TCarteIdentiteCP ----

TCarteIdentiteCP::TCarteIdentiteCP(bool liberationAuto, bool referenceEnClair)
    : TObjetSerialisable(liberationAuto), FReferenceEnClair(referenceEnClair) {}

// Answers for the interface this class adds, then leaves any other identifier to the parent.
bool TCarteIdentiteCP::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFSElements>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
}

// Both errors are raised before a field is assigned, so a failed call leaves the card as it was.
// An empty text does the same without raising.
void TCarteIdentiteCP::LireDepuisTexteXml(const QString& texte) {
  if (texte.isEmpty()) return;
  TDocumentDom document;
  try {
    document = TXMLUtils::DocumentDepuisChaine(texte);
  } catch (const Exception&) {
    // Replaces the parser's own error, so callers meet one message for any malformed text.
    throw Exception(SErreurLectureCarteIdentiteXml);
  }
  TNoeudDom carte;
  const TNoeudDom racine = document.documentElement();
  // The path starts at the document, so the card must be the root element itself; one nested under
  // another root is refused.
  if (!racine || !racine.selectSingleNode(u"/CARTEIDENTITE"_qs, carte) || !carte)
    throw Exception(SNoeudRacineCarteIdentiteInvalide);
  LireXml(carte);
}

// Nested elements are not searched. With <VERSION>a<!-- x -->b</VERSION> the result for VERSION is
// "a", as the walk stops at the first text child.
QHash<QString, QString> TextesCarteIdentite(const TNoeudDom& carte) {
  QHash<QString, QString> textes;
  for (TNoeudDom fils = carte.firstChild(); fils; fils = fils.nextSibling()) {
    if (fils.nodeType() != TTypeNoeudDom::Element) continue;
    const QString nom = fils.nodeName();
    // The first element of a name wins even when it holds no text: its null entry is already in
    // the table and hides a later one that has some.
    if (textes.contains(nom)) continue;
    QString texte;
    for (TNoeudDom t = fils.firstChild(); t; t = t.nextSibling()) {
      if (t.nodeType() != TTypeNoeudDom::Texte) continue;
      texte = t.nodeValue();
      break;
    }
    textes.insert(nom, texte);
  }
  return textes;
}

// LireTextes is virtual, so a derived card gets its own elements from this same single walk.
void TCarteIdentiteCP::LireXml(const TNoeudDom& carte) { LireTextes(TextesCarteIdentite(carte)); }

void TCarteIdentiteCP::LireTextes(const QHash<QString, QString>& carte) {
  const QString version = TexteElement(carte, kVersion);
  FVersion = version.isNull() ? QString::fromUtf16(kVersionCarteIdentite) : version;
  FDateConstruction = DateCarteIdentiteDepuisTexte(TexteElement(carte, kDateConstruction));
  FDateEcriture = DateCarteIdentiteDepuisTexte(TexteElement(carte, kDateEcriture));
  const QString nom = TexteElement(carte, kNomBaseOriginal);
  FNomBaseOriginal = nom.isNull() ? QString::fromUtf16(kAucuneValeurCarteIdentite) : nom;
  const QString reference = TexteElement(carte, kReferenceClient);
  // Set before any attempt, so that a missing reference and a failed decipherment both end on the
  // marker: the exception leaves before the assignment in the try block takes place.
  FReferenceClient = QString::fromUtf16(kAucuneValeurCarteIdentite);
  if (reference.isNull()) return;
  if (FReferenceEnClair) {
    FReferenceClient = reference;
    return;
  }
  // An enciphered form that does not decipher reads as absent.
  try {
    FReferenceClient = TypeLoginChiffre::CreateHexa(reference).EnClair();
  } catch (const Exception&) {
  }
}

// The version written is the constant, not FVersion, so a card read with another version changes
// it when rewritten.
void TCarteIdentiteCP::EcrireXml(IFormatter* formateur) {
  EcrireElement(formateur, kVersion, QString::fromUtf16(kVersionCarteIdentite));
  EcrireElement(formateur, kDateConstruction, TexteDateCarteIdentite(FDateConstruction));
  EcrireElement(formateur, kDateEcriture, TexteDateCarteIdentite(FDateEcriture));
  EcrireElement(formateur, kNomBaseOriginal, FNomBaseOriginal);
  EcrireElement(formateur, kReferenceClient,
                FReferenceEnClair
                    ? FReferenceClient
                    : TypeLoginChiffre::Create(QString::fromUtf16(kAucuneValeurCarteIdentite)).EnChaine());
}

// EcrireXml is virtual, so a derived card's elements land inside the same root. The format
// argument is ignored, which lets EnTexteXml pass nullptr.
void TCarteIdentiteCP::SerialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->OuvrirElementEcriture(QString::fromUtf16(kRacine));
  EcrireXml(formateur);
  formateur->FermerElementEcriture();
}

QString TCarteIdentiteCP::EnTexteXml() {
  TFluxMemoireTexte flux;
  {
    // The inner block releases this reference to the formatter before the stream it writes to is
    // read.
    const IPtr<IFormatter> formateur(Creer<TFormateurXml>(&flux, false));
    SerialiserElements(formateur.get(), nullptr);
  }
  QString texte;
  flux.LireContenu(texte, TEncodage::UTF8());
  // Drops a leading byte order mark, so the returned text begins with the XML itself.
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  return texte;
}

// ---- TCarteIdentiteKel ----

TCarteIdentiteKel::TCarteIdentiteKel(bool liberationAuto, bool referenceEnClair)
    : TCarteIdentiteCP(liberationAuto, referenceEnClair) {}

bool TCarteIdentiteKel::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurDonneesQuantitativesBaseKel>(this, iid, objet) ||
         TCarteIdentiteCP::GetInterface(iid, objet);
}

void TCarteIdentiteKel::LireTextes(const QHash<QString, QString>& carte) {
  TCarteIdentiteCP::LireTextes(carte);
  for (int32_t i = 0; i < kNombreComptesCarteIdentite; ++i) {
    bool lu = false;
    // Blanks around the number are accepted; an empty text, "1.5", or 3000000000, which overflows
    // an int, fails and becomes -1. Base 10 is explicit, so "010" is ten.
    const int32_t valeur = TexteElement(carte, kElementsComptes[i]).trimmed().toInt(&lu, 10);
    FComptes[i] = lu ? valeur : -1;
  }
}

// The common elements come first, then the counts in enumeration order. An unknown count is
// written as -1 and is still unknown when read back.
void TCarteIdentiteKel::EcrireXml(IFormatter* formateur) {
  TCarteIdentiteCP::EcrireXml(formateur);
  for (int32_t i = 0; i < kNombreComptesCarteIdentite; ++i) {
    formateur->OuvrirElementEcriture(QString::fromUtf16(kElementsComptes[i]));
    formateur->EcrireInteger(FComptes[i]);
    formateur->FermerElementEcriture();
  }
}

QString TCarteIdentiteKel::TexteCompte(TypeCompteCarteIdentite compte) const {
  const int32_t valeur = FComptes[compte];
  // A count of 0 shows "0"; the dash is kept for exactly -1.
  return valeur == -1 ? u"-"_qs : QString::number(valeur);
}

// Rooms, sites, guardians, staff and planned services have counts in the card but no category
// here; they are reached through Compte or TexteCompte. A result of -1 can come from an unknown
// count as well as from a category without a case.
int32_t TCarteIdentiteKel::GetDonnee(TypeDonneeQuantitativeBaseKel genre) {
  switch (genre) {
    case DQ_Matieres: return FComptes[CCI_Matieres];
    case DQ_Professeurs: return FComptes[CCI_Profs];
    case DQ_Classes: return FComptes[CCI_Classes];
    case DQ_Parties: return FComptes[CCI_Parties];
    case DQ_Groupes: return FComptes[CCI_Groupes];
    case DQ_Eleves: return FComptes[CCI_Eleves];
    case DQ_ElevesArchives: return FComptes[CCI_AnciensEleves];
    case DQ_Cours: return FComptes[CCI_Cours];
    case DQ_CoursPlaces: return FComptes[CCI_CoursPlaces];
    case DQ_CoursNonPlaces: return FComptes[CCI_CoursNonPlaces];
    case DQ_CoursEnEchec: return FComptes[CCI_CoursEnEchec];
    case DQ_MEFs: return FComptes[CCI_Mefs];
    // Two categories share one count, so adding them together would count the same absences twice.
    case DQ_AbsencesProfesseurs:
    case DQ_AbsencesClasses: return FComptes[CCI_AbsencesRessources];
    case DQ_ConseilsDeClasse: return FComptes[CCI_Conseils];
    case DQ_Rencontres: return FComptes[CCI_Rencontres];
    case DQ_Amenagements: return FComptes[CCI_Amenagements];
    case DQ_Devoirs: return FComptes[CCI_Devoirs];
    case DQ_Notes: return FComptes[CCI_Notes];
    case DQ_Evaluations: return FComptes[CCI_Evaluations];
    case DQ_Appreciations: return FComptes[CCI_Appreciations];
    case DQ_CahiersDeTextes: return FComptes[CCI_CahiersDeTextes];
    case DQ_DocumentsJoints: return FComptes[CCI_DocumentsJoints];
    case DQ_Absences: return FComptes[CCI_AbsencesEleves];
    case DQ_Retards: return FComptes[CCI_Retards];
    case DQ_Suivis: return FComptes[CCI_Suivis];
    case DQ_Punitions: return FComptes[CCI_Punitions];
    case DQ_Sanctions: return FComptes[CCI_Sanctions];
    // These categories report a plain zero instead of unknown, unlike those that fall to the
    // default.
    case DQ_QCM:
    case DQ_Corriges:
    case DQ_Validations:
    case DQ_Orientations:
    case DQ_Stages: return 0;
    default: return -1;
  }
}

}  // namespace orvane
