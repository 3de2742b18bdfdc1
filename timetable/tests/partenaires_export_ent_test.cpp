/*
 * Checks the export platforms offered for each country, the names and activation flags behind
 * their keys, and the messages for export errors. The country's keys from SoclesENTDuPays go
 * through GetInfosAffichablePartenairesENT, which yields the lines of the choice, and a helper
 * flattens these into text to compare. The name and activation lookups are also tried directly
 * with unknown, wrongly cased and null keys.
 */
#include "timetable/partenaires_export_ent.h"

#include <gtest/gtest.h>

#include <QSet>

namespace orvane {
namespace {

// Writes each line as key=name, with a plus sign when it can be activated: KOSMOS becomes
// "KOSMOS=Skolengo+", and Aucun stays "Aucun=Aucun".
QStringList Noms(const TypeTabInfosPartenaireENT& lignes) {
  QStringList noms;
  for (const TypeInfosPartenaireENT& l : lignes)
    noms << l.SocleEntPartenaire + u'=' + l.StrNomAffiche + (l.Activable ? u"+"_qs : u""_qs);
  return noms;
}

// The platform choice of each country: "Aucun" first, the platforms with a
// name in the ascending order of the set of names, letter case aside
// ("IntegrateurTest" never offered).
TEST(PartenairesExportENT, PlateformesOffertesParPays) {
  struct Cas {
    TypePaysDistribution pays;
    QStringList lignes;
  };
  // The order follows the displayed name and not the key, which is why KOSMOS, shown as Skolengo,
  // comes last for FRANCE. Hyphens and spaces count: e-lyco precedes eCollège, and ENT LéA
  // precedes ENT02.
  const std::vector<Cas> table = {
      {FRANCE,
       {u"Aucun=Aucun"_qs, u"e-lyco=e-lyco+"_qs, u"eCollegeYvelines=eCollège Yvelines+"_qs, u"ENEJ=ENEJ Vienne+"_qs,
        u"ENTHdS=ENT HdS+"_qs, u"ENTLeA=ENT LéA+"_qs, u"ENT02=ENT02+"_qs, u"itslearning=itslearning+"_qs,
        u"LaclasseCom=laclasse.com+"_qs, u"NEO-Open=NEO-Open ENT+"_qs, u"OZE=oZe Polynésie+"_qs,
        u"KOSMOS=Skolengo+"_qs}},
      {BELGIQUE, {u"Aucun=Aucun"_qs, u"KOSMOS=Skolengo+"_qs}},
      {ITALIE, {u"Aucun=Aucun"_qs}},
  };
  // Joining the lines into one string checks their number, order and text at once, and the
  // conversion to std::string makes a failure readable.
  for (const Cas& c : table)
    EXPECT_EQ(
        Noms(TCleCryptageExport::GetInfosAffichablePartenairesENT(SoclesENTDuPays(c.pays))).join(u'|').toStdString(),
        c.lignes.join(u'|').toStdString())
        << int(c.pays);
}

TEST(PartenairesExportENT, NomsEtActivation) {
  struct Cas {
    QString cle;
    QString nom;
    bool activable;
  };
  // Keys are matched with letter case, so "kosmos" has no name. Only the exact key "Aucun" cannot
  // be activated; an unknown or null key gives an empty name and still counts as activable.
  const std::vector<Cas> table = {
      {u"KOSMOS"_qs, u"Skolengo"_qs, true},     {u"kosmos"_qs, QString(), true},
      {u"Aucun"_qs, u"Aucun"_qs, false},        {u"aucun"_qs, QString(), true},
      {u"IntegrateurTest"_qs, QString(), true}, {u"CNPH"_qs, u"Campus Numérique Province Hainaut"_qs, true},
      {u"Ymag"_qs, u"YPAREO"_qs, true},         {QString(), QString(), true},
  };
  for (const Cas& c : table) {
    EXPECT_EQ(TCleCryptageExport::GetStringAffichagePartenaire(c.cle), c.nom) << c.cle.toStdString();
    EXPECT_EQ(TCleCryptageExport::GetActivablePartenaire(c.cle), c.activable) << c.cle.toStdString();
  }
  // Every key of the table has its own name: the platform choice never
  // meets two keys of one name.
  QSet<QString> noms;
  for (const QString& cle : TCleCryptageExport::Cles()) {
    const QString nom = TCleCryptageExport::GetStringAffichagePartenaire(cle);
    // IntegrateurTest has no name in the table above, so this check would fail if Cles returned
    // it.
    EXPECT_FALSE(nom.isEmpty()) << cle.toStdString();
    EXPECT_FALSE(noms.contains(nom)) << nom.toStdString();
    noms.insert(nom);
  }
}

TEST(PartenairesExportENT, MessagesDesCauses) {
  struct Cas {
    TypeErreurExportENT cause;
    QString detail;
    QString message;
  };
  const QString nonAutorise = u"Cet ENT n'a pas acquis de droits pour récupérer les données générées"_qs;
  // A detail goes on a new line after the cause's own text. A cause without text, such as
  // EEE_ENTAucun, still gets the line break, so its message starts with it; with no detail nothing
  // is added.
  const std::vector<Cas> table = {
      {TypeErreurExportENT::EEE_OK, QString(), QString()},
      {TypeErreurExportENT::EEE_ENTAucun, u"détail"_qs, u"\r\ndétail"_qs},
      {TypeErreurExportENT::EEE_MauvaiseReponseSweb, QString(), QString()},
      {TypeErreurExportENT::EEE_ENTNonAutorise, QString(), nonAutorise},
      {TypeErreurExportENT::EEE_ENTNonAutorise, u"Refusé"_qs, nonAutorise + u"\r\nRefusé"_qs},
      {TypeErreurExportENT::EEE_ErreurInterneXml, QString(), u"Erreur interne: problème XML"_qs},
      {TypeErreurExportENT::EEE_ClientNonRenseigne, QString(), u"Numéro de client non renseigné"_qs},
      {TypeErreurExportENT::EEE_RNENonRenseigne, QString(), u"Le code RNE de l'établissement n'est pas renseigné."_qs},
      {TypeErreurExportENT::EEE_EchecCommunicationSweb, QString(), u"Problème d'accès à internet ou au réseau."_qs},
      {TypeErreurExportENT::EEE_RestrictionDepartement, QString(),
       u"Votre établissement n'est pas autorisé à exporter vers le socle ENT choisi."_qs},
  };
  for (const Cas& c : table) EXPECT_EQ(MessageErreurExportENT(c.cause, c.detail), c.message) << int(c.cause);
}

}  // namespace
}  // namespace orvane
