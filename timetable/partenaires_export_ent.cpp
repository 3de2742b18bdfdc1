/*
 * Turns the key of an export platform into its display name, builds the rows of the platform
 * choice, and gives a country's list of keys and the text of an export error. One constant table
 * feeds both the key list and, through a hash built on first use, the name lookup, so a partner is
 * described in a single place. The rows are built from the keys that the caller passes, for
 * example a country's list, and keys without a name drop out there. "Aucun" is not in the table,
 * so the methods treat it apart.
 */
#include "timetable/partenaires_export_ent.h"

#include "foundation/containers/ensemble.h"

#include <QHash>

#include <utility>

namespace orvane {

namespace {

struct TPartenaire {
  const char16_t* cle;
  const char16_t* nom;
};

// "LaclasseCom" is named by the platform's own web domain.
constexpr TPartenaire kPartenaires[] = {
    {u"KOSMOS", u"Skolengo"},
    {u"ScolaConcept", u"Scola Concept"},
    {u"Sopra", u"Sopra"},
    {u"AGATE", u"AGATE"},
    {u"AC-RENNES", u"ENT Toutatice Rennes"},
    {u"EDUKA", u"EDUKA"},
    {u"SCOLASTANCE", u"Scolastance"},
    {u"LAGAPEO", u"LAGAPEO"},
    {u"CHARLEMAGNE", u"Charlemagne"},
    {u"LAGAPEP", u"LAGAPEP"},
    {u"LIBERSCOL", u"Liberscol"},
    {u"CLOEE2", u"CLOEE"},
    {u"ENT02", u"ENT02"},
    {u"COBA", u"COBA"},
    {u"iTop", u"iTop"},
    {u"e-lyco", u"e-lyco"},
    {u"ENT95", u"ENT du Val d'Oise"},
    {u"PROGINOV", u"PROGINOV"},
    {u"LaclasseCom", u"laclasse.com"},
    {u"Ymag", u"YPAREO"},
    {u"TurboSelf", u"TurboSelf"},
    {u"AXIOS", u"AXIOS"},
    {u"itslearning", u"itslearning"},
    {u"CNPH", u"Campus Numérique Province Hainaut"},
    {u"ENTLeA", u"ENT LéA"},
    {u"IMTLazarus", u"IMT Lazarus"},
    {u"ENTHdS", u"ENT HdS"},
    {u"CDVI", u"CDVI"},
    {u"ENEJ", u"ENEJ Vienne"},
    {u"TES", u"T.E.S"},
    {u"eCollegeYvelines", u"eCollège Yvelines"},
    {u"OZE", u"oZe Polynésie"},
    {u"NEO-Open", u"NEO-Open ENT"},
    {u"CPRO", u"CPRO"},
    {u"Unowhy", u"Unowhy"},
    {u"Sorvik", u"Sorvik"},
    {u"ARD", u"ARD Access"},
    {u"ArcEnSelf", u"Arc En Self"},
};

// The static local is filled by the first call and is only read afterwards. Should two entries of
// the table share a key, insert would keep the later name.
const QHash<QString, QString>& Noms() {
  static const QHash<QString, QString> noms = [] {
    QHash<QString, QString> h;
    for (const TPartenaire& p : kPartenaires) h.insert(QString::fromUtf16(p.cle), QString::fromUtf16(p.nom));
    return h;
  }();
  return noms;
}

}  // namespace

QString TCleCryptageExport::GetStringAffichagePartenaire(const QString& socleEnt) {
  // Tested before the lookup: "Aucun" has no entry in the hash, which would answer with an empty
  // text.
  if (socleEnt == QStringView(kSocleENTAucun)) return SAucunPartenaire.Charger();
  return Noms().value(socleEnt);
}

bool TCleCryptageExport::GetActivablePartenaire(const QString& socleEnt) {
  return socleEnt != QStringView(kSocleENTAucun);
}

// With the thirteen keys of FRANCE: "Aucun" is skipped, "IntegrateurTest" has no display name and
// drops out, and the other eleven follow the fixed first row, twelve rows in all.
TypeTabInfosPartenaireENT TCleCryptageExport::GetInfosAffichablePartenairesENT(const QStringList& partenairesExport) {
  TypeEnsemble<QString> noms;
  QHash<QString, QString> clesParNom;
  for (const QString& cle : partenairesExport) {
    if (cle == QStringView(kSocleENTAucun)) continue;
    const QString nom = GetStringAffichagePartenaire(cle);
    if (nom.isEmpty()) continue;
    // The set removes duplicate names and gives the order of the rows; the hash leads back from a
    // name to its key.
    noms.Add(nom);
    // A second key of the same name keeps the first one's row.
    clesParNom.insert(nom, clesParNom.value(nom, cle));
  }
  // This row is there whatever the input, so an empty list still gives one choice.
  TypeTabInfosPartenaireENT lignes{{QString::fromUtf16(kSocleENTAucun), SAucunPartenaire.Charger(), false}};
  for (const QString& nom : noms) lignes.push_back({clesParNom.value(nom), nom, true});
  return lignes;
}

QStringList TCleCryptageExport::Cles() {
  QStringList cles;
  for (const TPartenaire& p : kPartenaires) cles << QString::fromUtf16(p.cle);
  cles << QString::fromUtf16(kSocleENTAucun);
  return cles;
}

QStringList SoclesENTDuPays(TypePaysDistribution pays) {
  switch (pays) {
    case FRANCE:
      return {u"Aucun"_qs,       u"IntegrateurTest"_qs, u"KOSMOS"_qs, u"ENT02"_qs, u"LaclasseCom"_qs,
              u"itslearning"_qs, u"ENTLeA"_qs,          u"ENTHdS"_qs, u"ENEJ"_qs,  u"eCollegeYvelines"_qs,
              u"NEO-Open"_qs,    u"e-lyco"_qs,          u"OZE"_qs};
    case BELGIQUE: return {u"KOSMOS"_qs};
    default: return {};
  }
}

// A cause outside the cases leaves the text empty; a detail is then still preceded by the line
// break.
QString MessageErreurExportENT(TypeErreurExportENT cause, const QString& detail) {
  QString texte;
  switch (cause) {
    case TypeErreurExportENT::EEE_ErreurInterneXml: texte = SErreurInterneXmlExport.Charger(); break;
    case TypeErreurExportENT::EEE_ClientNonRenseigne: texte = SClientNonRenseigneExport.Charger(); break;
    case TypeErreurExportENT::EEE_RNENonRenseigne: texte = SRNENonRenseigneExport.Charger(); break;
    case TypeErreurExportENT::EEE_EchecCommunicationSweb: texte = SEchecCommunicationExport.Charger(); break;
    case TypeErreurExportENT::EEE_ENTNonAutorise: texte = SENTNonAutoriseExport.Charger(); break;
    case TypeErreurExportENT::EEE_RestrictionDepartement: texte = SRestrictionDepartementExport.Charger(); break;
    default: break;
  }
  if (!detail.isEmpty()) texte += u"\r\n"_qs + detail;
  return texte;
}

}  // namespace orvane
