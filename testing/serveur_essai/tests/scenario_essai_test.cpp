/*
 * Fixes, with GoogleTest, how a JSON scenario becomes a TScenarioEssai: which members are
 * accepted, their bounds and defaults, and the French wording of the refusals. The usual course is
 * to read one full scenario and check its fields, then to run a table of wrong texts, each read
 * into a new scenario and expected to fail with a message that starts in a given way.
 * LireScenarioEssai works on text in memory; LireFichierScenarioEssai reads a file and also
 * resolves relative paths against that file's folder. The tests share no state, and those that
 * need a file write it in a temporary folder of their own. Changing a bound, a default or a
 * message means changing the expectations here.
 */
#include "testing/serveur_essai/scenario_essai.h"

#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <utility>

namespace orvane::test {
namespace {

TEST(ScenarioEssai, AGoodScenarioIsRead) {
  TScenarioEssai s;
  QString erreur;
  // ASSERT_TRUE ends the test when the read fails, since the checks below would then only compare
  // defaults. The text of erreur is streamed after it so that a failure shows the reader's own
  // reason.
  ASSERT_TRUE(LireScenarioEssai(R"({"services": [], "defauts": ["trames-groupees", "fermeture-acceptation"],
                                   "retard_ms": 600000, "sans_reponse": ["A", "B"], "guid_fixes": false})",
                                s, erreur))
      << erreur.toStdString();
  EXPECT_TRUE(s.services.isEmpty());
  EXPECT_TRUE(s.defauts.A(TypeDefautServeurEssai::TramesGroupees));
  EXPECT_TRUE(s.defauts.A(TypeDefautServeurEssai::FermetureAcceptation));
  // 600000 is the highest delay accepted; the table of the next test refuses 600001, so the two
  // together fix the bound on both sides.
  EXPECT_EQ(s.retardMillisecondes, 600000);
  EXPECT_EQ(s.sansReponse, (QStringList{u"A"_qs, u"B"_qs}));
  EXPECT_FALSE(s.guidFixes);
  // The same s is read a second time on purpose. An empty object is a valid scenario, and a
  // successful read replaces the whole scenario instead of merging into it, so the earlier 600000
  // must go back to the default 0.
  ASSERT_TRUE(LireScenarioEssai("{}", s, erreur));
  EXPECT_EQ(s.retardMillisecondes, 0);
}

TEST(ScenarioEssai, AnythingUnexpectedIsRefusedAndLeavesTheScenarioAsItWas) {
  // One row of the table: the bytes to read and the beginning of the message expected. texte is a
  // QByteArray and not a QString because some rows hold bytes that are not valid UTF-8 or are
  // built at run time.
  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // Several rows depend on the order of the reader's checks. The last one holds 1048577 spaces,
  // one byte over the cap; it is not JSON either, so the size must be tested before parsing for
  // that message to appear. The repeated "retard_ms" must be reported, where many JSON parsers
  // silently keep one of the two values. The row with \xff is an ordinary literal, not a raw one,
  // so that the escape yields a real byte that is invalid in UTF-8.
  const Cas cas[] = {
      {"", "Scénario incorrect : JSON mal formé (octet "},
      {"{", "Scénario incorrect : JSON mal formé"},
      {"{} {}", "Scénario incorrect : JSON mal formé"},
      {"[]", "Scénario incorrect : le scénario doit être un objet JSON."},
      {R"({"service": []})", "Scénario incorrect : membre inconnu « service »."},
      {R"({"retard_ms": 1, "retard_ms": 2})", "Scénario incorrect : membre « retard_ms » donné deux fois."},
      {R"({"retard_ms": -1})", "Scénario incorrect : « retard_ms » doit être un entier de 0 à 600000."},
      {R"({"retard_ms": 1.5})", "Scénario incorrect : « retard_ms » doit être un entier"},
      {R"({"retard_ms": "1"})", "Scénario incorrect : « retard_ms » doit être un entier"},
      {R"({"retard_ms": 600001})", "Scénario incorrect : « retard_ms » doit être un entier"},
      {R"({"guid_fixes": 1})", "Scénario incorrect : « guid_fixes » doit être true ou false."},
      {R"({"defauts": "trames-coupees"})", "Scénario incorrect : « defauts » doit être une liste de noms."},
      {R"({"defauts": [""]})", "Scénario incorrect : « defauts » doit être une liste de noms."},
      {R"({"defauts": ["panne"]})", "Scénario incorrect : défaut inconnu « panne »."},
      {R"({"services": ["inconnu"]})", "Scénario incorrect : service inconnu « inconnu »."},
      {R"({"sans_reponse": [1]})", "Scénario incorrect : « sans_reponse » doit être une liste de noms."},
      {R"({"sans_reponse": [[[[[["A"]]]]]]})", "Scénario incorrect : imbrication trop profonde."},
      {"{\"sans_reponse\": [\"\xff\"]}", "Scénario incorrect : JSON mal formé"},
      {QByteArray((1 << 20) + 1, ' '), "Scénario incorrect : plus de 1048576 octets."},
  };
  for (const Cas& c : cas) {
    // Adds the text of the row to any failure reported in this pass of the loop. It is cut to 60
    // bytes because one row is more than a mebibyte long.
    SCOPED_TRACE(c.texte.left(60).toStdString());
    TScenarioEssai s;
    // 7 is neither the default 0 nor a value found in the table, so the check at the end of the
    // loop notices both a reader that resets the scenario before failing and one that stores a
    // member before finding the error.
    s.retardMillisecondes = 7;
    QString erreur;
    EXPECT_FALSE(LireScenarioEssai(c.texte, s, erreur));
    // Comparing only the beginning lets a row leave out the part of a message that varies, such as
    // the byte offset after "(octet ". The literals hold accented letters in UTF-8, hence the
    // explicit fromUtf8.
    EXPECT_TRUE(erreur.startsWith(QString::fromUtf8(c.raison))) << erreur.toStdString();
    EXPECT_EQ(s.retardMillisecondes, 7);
  }
}

TEST(ScenarioEssai, AFileLargerThanTheCapIsRefusedUnread) {
  // Declared before f, so it is destroyed after it: the file is closed by the time the folder is
  // removed with its contents.
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(u"gros.json"_qs);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{}");
  // An empty object followed by spaces is valid JSON, so size is the sole ground for refusal. A
  // reader that merely cut its input at the cap would still see "{}" and accept it. With the cap
  // of 1048576 quoted in the message, the file has 2 + 3 × 1048576 = 3145730 bytes.
  f.write(QByteArray(kTailleMaxScenarioEssai * 3, ' '));
  // Closing flushes the data that QFile still buffers; without it the reader, which opens the file
  // by its path, could find it shorter than intended.
  f.close();
  TScenarioEssai s;
  QString erreur;
  EXPECT_FALSE(LireFichierScenarioEssai(chemin, s, erreur));
  // The whole message is compared here, not just its start, and it is the same one that
  // LireScenarioEssai gives for text that is too long, so both entry points report the cap alike.
  EXPECT_EQ(erreur, u"Scénario incorrect : plus de 1048576 octets."_qs);
}

// The members of the administered server's services: read whole, refused
// as the other members are, each within its bounds.
TEST(ScenarioEssai, TheAdministeredServerMembers) {
  TScenarioEssai s;
  QString erreur;
  // The two journals sit on the bounds, 10000 and 0 events, and the second gives its members in
  // the reverse order, which must make no difference.
  ASSERT_TRUE(LireScenarioEssai(R"({"services": ["options_dynamiques", "journal_evenements"],
                                   "options_dynamiques": "<root/>", "fichier_appels": "appels.jsonl",
                                   "journaux": [{"evenements": 10000, "suivant": true}, {"suivant": false, "evenements": 0}]})",
                                s, erreur))
      << erreur.toStdString();
  EXPECT_EQ(s.services, (QStringList{u"options_dynamiques"_qs, u"journal_evenements"_qs}));
  EXPECT_EQ(s.optionsDynamiques, u"<root/>"_qs);
  // The text comes from memory, with no scenario folder to start from, so the relative path stays
  // as written. Read from a file, the same member becomes a path in that file's folder, as the
  // test on the file of calls shows.
  EXPECT_EQ(s.fichierAppels, u"appels.jsonl"_qs);
  // An assertion and not an expectation, because the lines below index the entries and reading one
  // that is absent would be undefined behaviour.
  ASSERT_EQ(s.journaux.size(), 2u);
  EXPECT_EQ(s.journaux[0].evenements, 10000);
  EXPECT_TRUE(s.journaux[0].suivant);
  EXPECT_EQ(s.journaux[1].evenements, 0);
  EXPECT_FALSE(s.journaux[1].suivant);

  // Holds 1001 journals in spite of its name: 1000 repeated entries, each ending with a comma,
  // then one without a comma to keep the JSON well formed. The repeated part takes 36 × 1000 =
  // 36000 bytes, far under the size cap, so the number of journals is what gets it refused.
  const QByteArray mille = "{\"journaux\": [" + QByteArray(R"({"evenements": 1, "suivant": false},)").repeated(1000) +
                           R"({"evenements": 1, "suivant": false}]})";
  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // The reasons leave out the common "Scénario incorrect : ", which the loop puts back. A journal
  // must have exactly its two members with the right types: one missing, one too many, a 1 in
  // place of true or an array in place of the object all give the same message. The repeated
  // "evenements" has a message of its own, although "suivant" is missing there too, so the
  // repetition is found first.
  const Cas cas[] = {
      {R"({"options_dynamiques": ""})", "« options_dynamiques » doit être un texte non vide."},
      {R"({"options_dynamiques": 1})", "« options_dynamiques » doit être un texte non vide."},
      {R"({"fichier_appels": ["a"]})", "« fichier_appels » doit être un texte non vide."},
      {R"({"journaux": {}})", "« journaux » doit être une liste d'au plus 1000 journaux."},
      {mille, "« journaux » doit être une liste d'au plus 1000 journaux."},
      {R"({"journaux": [{"evenements": 10001, "suivant": true}]})", "chaque journal doit être"},
      {R"({"journaux": [{"evenements": -1, "suivant": true}]})", "chaque journal doit être"},
      {R"({"journaux": [{"evenements": 1}]})", "chaque journal doit être"},
      {R"({"journaux": [{"evenements": 1, "suivant": 1}]})", "chaque journal doit être"},
      {R"({"journaux": [{"evenements": 1, "suivant": true, "autre": 0}]})", "chaque journal doit être"},
      {R"({"journaux": [[1, true]]})", "chaque journal doit être"},
      {R"({"journaux": [{"evenements": 1, "evenements": 2}]})", "membre « evenements » donné deux fois."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.left(60).toStdString());
    TScenarioEssai lu;
    // A new scenario for each row keeps the final check independent of the rows before. erreur, in
    // contrast, is shared, so each failing call has to replace the text left by the previous one.
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
    // A refused list leaves nothing behind, not even valid entries: the 1001 journals of the long
    // row are each correct, yet none of them may be stored.
    EXPECT_TRUE(lu.journaux.empty());
  }
}

// The security service's workstations, saturation dates and refusal.
TEST(ScenarioEssai, TheSecurityMembers) {
  TScenarioEssai s;
  QString erreur;
  // The first workstation gives each of its members and the second only "ip", the one that is
  // required. 4294967295 is the largest value an unsigned 32-bit number holds, so a reader passing
  // through a signed int would spoil it.
  ASSERT_TRUE(LireScenarioEssai(R"({"services": ["securite"], "securite": {
                                     "postes": [{"ip": "192.168.1.20", "machine": "SALLE-B", "suspendu": true,
                                                 "suspensions": 4294967295, "points": 40, "tick": 123456},
                                                {"ip": "fe80::1/64"}],
                                     "dates_saturation": [46000.5, 46001], "refus_liste": "Refusé",
                                     "entrees": [{"genre": "ParametreSecurite_AdressePrivilegiee",
                                                  "debut": "10.0.0.0/8"},
                                                 {"genre": "ParametreSecurite_AdresseControlee",
                                                  "debut": "192.168.1.1", "fin": "192.168.1.6"}]}})",
                                s, erreur))
      << erreur.toStdString();
  ASSERT_EQ(s.securite.postes.size(), 2u);
  const TPosteScenarioEssai& p = s.securite.postes[0];
  EXPECT_EQ(p.ip, u"192.168.1.20"_qs);
  EXPECT_EQ(p.machine, u"SALLE-B"_qs);
  EXPECT_TRUE(p.suspendu);
  EXPECT_EQ(p.suspensions, 4294967295u);
  EXPECT_EQ(p.points, 40u);
  EXPECT_EQ(p.tick, 123456);
  // An address with a prefix length is accepted for a workstation and kept with it, not reduced to
  // the address alone.
  EXPECT_EQ(s.securite.postes[1].ip, u"fe80::1/64"_qs);
  EXPECT_FALSE(s.securite.postes[1].suspendu);
  // Exact equality on doubles holds here because 46000.5 and 46001 both have an exact binary form;
  // a value such as 46000.1 would make the check depend on how the text is rounded. The second
  // date also shows that a number without a decimal part is accepted.
  EXPECT_EQ(s.securite.datesSaturation, (std::vector<double>{46000.5, 46001}));
  EXPECT_EQ(s.securite.refusListe, u"Refusé"_qs);
  ASSERT_EQ(s.securite.entrees.size(), 2u);
  // The JSON text spells the enumerator's full name. The shortened "Privilegiee" is refused in the
  // table below, so renaming an enumerator touches the scenario format as well.
  EXPECT_EQ(s.securite.entrees[0].Genre, ParametreSecurite_AdressePrivilegiee);
  EXPECT_EQ(s.securite.entrees[0].IPDebut.EnChaine(), u"10.0.0.0/8"_qs);
  EXPECT_TRUE(s.securite.entrees[0].IPFin.EstVide());
  EXPECT_EQ(s.securite.entrees[1].Genre, ParametreSecurite_AdresseControlee);
  EXPECT_EQ(s.securite.entrees[1].IPFin.EnChaine(), u"192.168.1.6"_qs);

  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  const Cas cas[] = {
      {R"({"securite": []})", "« securite » doit être un objet."},
      {R"({"securite": {"postes": [{"machine": "A"}]}})", "« postes » doit avoir « ip »."},
      {R"({"securite": {"postes": [{"ip": "300.1.1.1"}]}})", "adresse invalide « 300.1.1.1 »."},
      {R"({"securite": {"postes": [{"ip": "10.0.0.1", "suspensions": 4294967296}]}})",
       "« suspensions » doit être un entier de 0 à 4294967295."},
      {R"({"securite": {"postes": [{"ip": "10.0.0.1", "tick": -1}]}})", "« tick » doit être un entier"},
      {R"({"securite": {"postes": [{"ip": "10.0.0.1", "port": 1}]}})", "membre inconnu « port » dans « postes »."},
      {R"({"securite": {"dates_saturation": ["hier"]}})", "« dates_saturation » doit être une liste"},
      {R"({"securite": {"refus_liste": ""}})", "« refus_liste » doit être un texte non vide."},
      {R"({"securite": {"niveau": 3}})", "membre inconnu « niveau » dans « securite »."},
      {R"({"securite": {"entrees": [{"debut": "10.0.0.1"}]}})", "« entrees » doit avoir « genre »."},
      {R"({"securite": {"entrees": [{"genre": "Privilegiee", "debut": "10.0.0.1"}]}})",
       "« genre » inconnu : « Privilegiee »."},
      {R"({"securite": {"entrees": [{"genre": "ParametreSecurite_AdresseControlee", "debut": "10.0.0.1",
                                     "fin": "10.0.0"}]}})",
       "adresse invalide « 10.0.0 »."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

// The remote administration service's settings, defaults and refusal.
TEST(ScenarioEssai, TheRemoteAdministrationMembers) {
  TScenarioEssai s;
  QString erreur;
  // The settings appear twice, directly in the object and again under "defauts", and must end in
  // two separate places: port 65535 in parametres, 49300 in defauts. The blocks mix an IPv4
  // network with a prefix and an IPv6 address without one.
  ASSERT_TRUE(LireScenarioEssai(R"({"services": ["administration_distance"], "administration_distance": {
                                     "activer": true, "adresse_ecoute": "0.0.0.0", "port": 65535,
                                     "blocs": ["10.0.0.0/8", "fe80::1"], "message": "Port occupé",
                                     "defauts": {"port": 49300, "blocs": []}, "refus_parametres": "Refusé"}})",
                                s, erreur))
      << erreur.toStdString();
  const TAdministrationDistanceScenarioEssai& a = s.administrationDistance;
  EXPECT_TRUE(a.parametres.activer);
  EXPECT_EQ(a.parametres.adresseEcoute, u"0.0.0.0"_qs);
  EXPECT_EQ(a.parametres.port, 65535);
  EXPECT_EQ(a.parametres.blocs, (QStringList{u"10.0.0.0/8"_qs, u"fe80::1"_qs}));
  EXPECT_EQ(a.message, u"Port occupé"_qs);
  // "activer" is missing from "defauts", so it takes the default false and does not inherit the
  // true given at the level above.
  EXPECT_FALSE(a.defauts.activer);
  EXPECT_EQ(a.defauts.port, 49300);
  EXPECT_TRUE(a.defauts.blocs.isEmpty());
  EXPECT_EQ(a.refusParametres, u"Refusé"_qs);

  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // 65536 is one above the highest port and would wrap to 0 in 16 bits. The prefix /33 is longer
  // than the 32 bits of an IPv4 address. "message" is known one level up but refused inside
  // "defauts", which takes settings and nothing else.
  const Cas cas[] = {
      {R"({"administration_distance": []})", "« administration_distance » doit être un objet."},
      {R"({"administration_distance": {"port": 65536}})", "« port » doit être un entier de 0 à 65535."},
      {R"({"administration_distance": {"blocs": ["10.0.0.0/33"]}})", "adresse invalide « 10.0.0.0/33 »."},
      {R"({"administration_distance": {"blocs": "10.0.0.0"}})", "« blocs » doit être une liste"},
      {R"({"administration_distance": {"defauts": {"message": "a"}}})", "membre inconnu « message » dans « defauts »."},
      {R"({"administration_distance": {"refus_parametres": ""}})", "« refus_parametres » doit être un texte non vide."},
      {R"({"administration_distance": {"liste": []}})", "membre inconnu « liste » dans « administration_distance »."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

// What --declarer writes in place of the server's own values.
TEST(ScenarioEssai, TheDeclaration) {
  TScenarioEssai s;
  QString erreur;
  // Six different values, so that a member stored in another's field is noticed.
  ASSERT_TRUE(LireScenarioEssai(R"({"declaration": {"identifiant": "{A}", "nom": "N", "descriptif": "D",
                                   "version": "2024.0.3", "plateforme": "osx64", "pays": "SUISSE"}})",
                                s, erreur))
      << erreur.toStdString();
  EXPECT_EQ(s.declaration.identifiant, u"{A}"_qs);
  EXPECT_EQ(s.declaration.nom, u"N"_qs);
  EXPECT_EQ(s.declaration.descriptif, u"D"_qs);
  EXPECT_EQ(s.declaration.version, u"2024.0.3"_qs);
  EXPECT_EQ(s.declaration.plateforme, u"osx64"_qs);
  EXPECT_EQ(s.declaration.pays, u"SUISSE"_qs);
  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // The version must be numbers separated by single points: "2024..1" has an empty part and "v2" a
  // letter, while "2024.0.3" above passes. The platform and the country are looked up among known
  // names, so a well-formed text such as "linux" is still refused.
  const Cas cas[] = {
      {R"({"declaration": []})", "« declaration » doit être un objet."},
      {R"({"declaration": {"nom": ""}})", "« nom » doit être un texte non vide."},
      {R"({"declaration": {"version": "2024..1"}})", "« version » doit être des nombres séparés par des points."},
      {R"({"declaration": {"version": "v2"}})", "« version » doit être des nombres séparés par des points."},
      {R"({"declaration": {"plateforme": "linux"}})", "plateforme inconnue « linux »."},
      {R"({"declaration": {"pays": "Atlantide"}})", "pays inconnu « Atlantide »."},
      {R"({"declaration": {"port": "1"}})", "membre inconnu « port » dans « declaration »."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

// The file tree of the service "systeme_fichiers" and its faults per request.
TEST(ScenarioEssai, TheFileSystem) {
  TScenarioEssai s;
  QString erreur;
  // The share goes through two levels of escaping. The raw literal keeps its backslashes, four
  // before s and two before p, and JSON decoding halves them to \\s\p. The expected value below is
  // an ordinary literal, where the C++ compiler does the same halving.
  ASSERT_TRUE(LireScenarioEssai(R"({"systeme_fichiers": {"racine": "arbre", "machine": "SRV",
                                   "disques": [{"nom": "Système", "lettre": "C"}], "partages": ["\\\\s\\p"],
                                   "defauts": {"CreerDossierAsync": {"retard_ms": 5, "double": true,
                                               "autre_identifiant": true, "exception": "Non"}}}})",
                                s, erreur))
      << erreur.toStdString();
  EXPECT_EQ(s.systemeFichiers.racine, u"arbre"_qs);
  EXPECT_EQ(s.systemeFichiers.machine, u"SRV"_qs);
  ASSERT_EQ(s.systemeFichiers.disques.size(), 1u);
  EXPECT_EQ(s.systemeFichiers.disques[0].lettre, QChar(u'C'));
  EXPECT_EQ(s.systemeFichiers.partages, QStringList{u"\\\\s\\p"_qs});
  ASSERT_EQ(s.systemeFichiers.defauts.size(), 1u);
  // The faults are kept as pairs, the name of the request first and its faults second, so the JSON
  // key becomes data and not a fixed member.
  EXPECT_EQ(s.systemeFichiers.defauts[0].first, u"CreerDossierAsync"_qs);
  EXPECT_EQ(s.systemeFichiers.defauts[0].second.retardMillisecondes, 5);
  // The JSON member is "double"; the field has a trailing underscore because the bare word is a
  // C++ keyword.
  EXPECT_TRUE(s.systemeFichiers.defauts[0].second.double_);
  EXPECT_TRUE(s.systemeFichiers.defauts[0].second.autreIdentifiant);
  EXPECT_EQ(s.systemeFichiers.defauts[0].second.exception, u"Non"_qs);
  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // "racine" is the one member whose absence is reported for an empty object, so the later rows
  // supply it to get as far as the error they are about. The drive letter must be a capital: "c"
  // is refused where "C" was accepted above.
  const Cas cas[] = {
      {R"({"systeme_fichiers": {}})", "« systeme_fichiers » doit avoir « racine »."},
      {R"({"systeme_fichiers": {"racine": ""}})", "« racine » doit être un texte non vide."},
      {R"({"systeme_fichiers": {"racine": "a", "disques": [{"nom": "X", "lettre": "c"}]}})",
       "« lettre » doit être une lettre majuscule."},
      {R"({"systeme_fichiers": {"racine": "a", "disques": [{"nom": "X"}]}})", "« disques » doit avoir « lettre »."},
      {R"({"systeme_fichiers": {"racine": "a", "partages": "\\\\s\\p"}})",
       "« partages » doit être une liste d'au plus 100 partages."},
      {R"({"systeme_fichiers": {"racine": "a", "defauts": {"X": {"retard_ms": -1}}}})",
       "« retard_ms » doit être un entier de 0 à 600000."},
      {R"({"systeme_fichiers": {"racine": "a", "defauts": {"X": {"panne": true}}}})",
       "membre inconnu « panne » dans « defauts »."},
      {R"({"systeme_fichiers": {"racine": "a", "port": 1}})", "membre inconnu « port » dans « systeme_fichiers »."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

// The notices of progress windows and of the update service: each names one
// operation and gives exactly the members it takes, within their bounds.
TEST(ScenarioEssai, TheNoticesOfProgressAndUpdate) {
  TScenarioEssai s;
  QString erreur;
  // The values reach the upper bounds: window 1000, options 255 and 2147483647, the largest signed
  // 32-bit number; window 0 is the lower one. What a notice must give depends on its operation:
  // "Masquer" takes just a window, "SurMajProgrammee" takes "court" and "secondes", and
  // "SurArretPourMaj" takes nothing more.
  ASSERT_TRUE(LireScenarioEssai(R"({"avis": [
      {"progression": "Instancier", "fenetre": 1000, "texte": "Copie", "options": 255},
      {"progression": "SetValeurMax", "fenetre": 1, "valeur": 2147483647},
      {"progression": "Masquer", "fenetre": 0},
      {"maj": "SurMajProgrammee", "court": true, "secondes": 60},
      {"maj": "SurArretPourMaj"}]})",
                                s, erreur))
      << erreur.toStdString();
  ASSERT_EQ(s.avis.size(), 5u);
  // maj tells which of the two JSON names introduced the operation: false for "progression", true
  // for "maj". The operation's name itself goes to the same field in both cases.
  EXPECT_FALSE(s.avis[0].maj);
  EXPECT_EQ(s.avis[0].operation, u"Instancier"_qs);
  EXPECT_EQ(s.avis[0].fenetre, 1000);
  EXPECT_EQ(s.avis[0].texte, u"Copie"_qs);
  EXPECT_EQ(s.avis[0].options, 255);
  EXPECT_EQ(s.avis[1].valeur, 2147483647);
  EXPECT_EQ(s.avis[2].operation, u"Masquer"_qs);
  EXPECT_TRUE(s.avis[3].maj);
  EXPECT_EQ(s.avis[3].secondes, 60);
  EXPECT_TRUE(s.avis[3].court);
  EXPECT_EQ(s.avis[4].operation, u"SurArretPourMaj"_qs);
  // The window number appears in hexadecimal as the first group of the GUID: 1000 is 3E8, hence
  // 000003E8. Anything that looks for a window by this identifier relies on the result staying the
  // same.
  EXPECT_EQ(IdentifiantFenetreAvisEssai(1000), TGUID::FromString(u"{000003E8-0000-4000-8000-00000000A715}"_qs));

  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // A notice with neither name and one with both get the same message. An operation is valid under
  // its own name only: "SurArretPourMaj" is refused under "progression" and "Instancier" under
  // "maj". Members are then held to the operation, so "Afficher" is refused without "fenetre" and
  // also with a superfluous "valeur", even though "valeur" is right for "SetValeur".
  const Cas cas[] = {
      {R"({"avis": {}})", "« avis » doit être une liste d'au plus 10000 avis."},
      {R"({"avis": [1]})", "chaque avis doit être un objet."},
      {R"({"avis": [{}]})", "chaque avis doit avoir « progression » ou « maj », pas les deux."},
      {R"({"avis": [{"progression": "Afficher", "maj": "SurMajAnnulee", "fenetre": 1}]})",
       "chaque avis doit avoir « progression » ou « maj », pas les deux."},
      {R"({"avis": [{"progression": "SurArretPourMaj"}]})",
       "opération inconnue « SurArretPourMaj » dans « progression »."},
      {R"({"avis": [{"maj": "Instancier"}]})", "opération inconnue « Instancier » dans « maj »."},
      {R"({"avis": [{"progression": ""}]})", "« progression » doit être un texte non vide."},
      {R"({"avis": [{"progression": "Afficher"}]})", "l'avis « Afficher » doit avoir « fenetre »."},
      {R"({"avis": [{"progression": "Afficher", "fenetre": 1, "valeur": 2}]})",
       "membre « valeur » inattendu dans l'avis « Afficher »."},
      {R"({"avis": [{"maj": "SurArretPourMaj", "secondes": 1}]})",
       "membre « secondes » inattendu dans l'avis « SurArretPourMaj »."},
      {R"({"avis": [{"progression": "Afficher", "fenetre": 1001}]})", "« fenetre » doit être un entier de 0 à 1000."},
      {R"({"avis": [{"progression": "SetValeur", "fenetre": 1, "valeur": -1}]})", "« valeur » doit être un entier"},
      {R"({"avis": [{"progression": "SetOptions", "fenetre": 1, "options": 256}]})",
       "« options » doit être un entier de 0 à 255."},
      {R"({"avis": [{"progression": "SetTexteInfo", "fenetre": 1, "texte": ""}]})",
       "« texte » doit être un texte non vide."},
      {R"({"avis": [{"maj": "SurMajProgrammee", "secondes": 1, "court": 0}]})", "« court » doit être true ou false."},
      {R"({"avis": [{"maj": "SurArretPourMaj", "maj": "SurMajAnnulee"}]})", "membre « maj » donné deux fois."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.left(60).toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
    EXPECT_TRUE(lu.avis.empty());
  }
}

// The logins that the service "authentification" serves, and the server's
// identity: each member of its type and within its bounds.
TEST(ScenarioEssai, TheAuthenticationAndTheIdentity) {
  // Sixty-four capital A's meet the rule for "empreinte", which is 64 uppercase hexadecimal
  // digits. The table below breaks one half of that rule at a time: toLower() keeps the length but
  // not the case, and "AB" has the case but not the length.
  const QByteArray empreinte(64, 'A');
  TScenarioEssai s;
  QString erreur;
  // The raw literal is closed and reopened around empreinte so that the value can be inserted
  // between the JSON quotes. The concatenation works because one operand of the first + is a
  // QByteArray; two literals could not be added.
  ASSERT_TRUE(LireScenarioEssai(R"({"authentification": {"utilisateurs": [{"login": "admin", "alea": "",
      "empreinte": ")" + empreinte + R"(", "identifiant": 4294967295, "non_autorise": true, "refus": "Non."}],
      "utilisateurs_fictifs": 100000, "comparaison_login": 0, "comparaison_mot_de_passe": 65535,
      "login_suspendu": true, "non_authentique": true, "silencieux": {"identifiant": 2, "heberge": true},
      "super_administrateur_a_creer": true, "refus_creation": ["Trop court."], "taille_min_mot_de_passe": 255,
      "options_mot_de_passe": 31, "base_utilisateurs": "non_connecte", "special_hebergement": "academie",
      "interlocuteur_base_utilisateurs": true, "perte_base_utilisateurs_ms": 600000, "retard_echec_ms": 600000},
      "identite": {"version": "ancienne", "pays": "SUISSE"}})",
                                s, erreur))
      << erreur.toStdString();
  const TAuthentificationScenarioEssai& a = s.authentification;
  ASSERT_EQ(a.utilisateurs.size(), 1u);
  EXPECT_EQ(a.utilisateurs[0].login, u"admin"_qs);
  // "alea" must be present but may be empty. "login" is stricter: the table refuses an empty one.
  EXPECT_TRUE(a.utilisateurs[0].alea.isEmpty());
  EXPECT_EQ(a.utilisateurs[0].empreinte, QString::fromLatin1(empreinte));
  EXPECT_EQ(a.utilisateurs[0].identifiant, 4294967295u);
  EXPECT_TRUE(a.utilisateurs[0].nonAutorise);
  EXPECT_EQ(a.utilisateurs[0].refus, u"Non."_qs);
  EXPECT_EQ(a.utilisateursFictifs, 100000);
  EXPECT_EQ(a.comparaisonLogin, 0);
  EXPECT_EQ(a.comparaisonMotDePasse, 65535);
  EXPECT_TRUE(a.loginSuspendu);
  EXPECT_TRUE(a.nonAuthentique);
  // silencieux may hold no value, so its presence is asserted before the arrow is used on it.
  ASSERT_TRUE(a.silencieux);
  EXPECT_EQ(a.silencieux->identifiant, 2u);
  EXPECT_TRUE(a.silencieux->heberge);
  EXPECT_TRUE(a.superAdministrateurACreer);
  EXPECT_EQ(a.refusCreation, QStringList{u"Trop court."_qs});
  EXPECT_EQ(a.tailleMinMotDePasse, 255);
  EXPECT_EQ(a.optionsMotDePasse, 31);
  // The text is stored as a number. "non_connecte" is the second of the three names that the
  // refusal message lists, and counting from 0 gives 1.
  EXPECT_EQ(a.baseUtilisateurs, 1);
  EXPECT_EQ(a.specialHebergement, 2);
  EXPECT_TRUE(a.interlocuteurBaseUtilisateurs);
  EXPECT_EQ(a.perteBaseUtilisateursMillisecondes, 600000);
  EXPECT_EQ(a.retardEchecMillisecondes, 600000);
  // Here "version" is a choice between two words, "ancienne" being stored as -1. The member of the
  // same name in "declaration" takes dotted numbers instead, so the two must not share their
  // reading.
  EXPECT_EQ(s.identite.version, -1);
  EXPECT_EQ(s.identite.pays, u"SUISSE"_qs);
  // Reading an empty object over a filled scenario brings back the defaults, which are not all
  // zero: comparaisonLogin returns to 20 although 0 is a value that can be given, as it was above.
  ASSERT_TRUE(LireScenarioEssai("{}", s, erreur));
  EXPECT_EQ(s.authentification.comparaisonLogin, 20);
  EXPECT_FALSE(s.authentification.silencieux);
  // A scenario may give 0 to 600000, so the default -1 cannot be mistaken for a value that was
  // written there; 0 remains available as a real one.
  EXPECT_EQ(s.authentification.perteBaseUtilisateursMillisecondes, -1);
  EXPECT_FALSE(s.authentification.retardEchecMillisecondes);

  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // A complete user without its closing brace, so that a row can add one more member before
  // closing it. Its four members are valid, which leaves the added one as the cause of the
  // refusal.
  const QByteArray utilisateur = R"({"login": "a", "alea": "s", "empreinte": ")" + empreinte + R"(", "identifiant": 1)";
  // Also covers "identite", "fichier_base", "hebergement" and "configuration_smtp", whose wrong
  // values are tested nowhere else here. Names are compared exactly: "pret" is not "prete" and
  // "oauth" is not "OAuth". The last row nests six levels, counting the outer object, the list and
  // the user, and is refused for its depth; the "evenements" row has five and gets through to the
  // check of "genre".
  const Cas cas[] = {
      {R"({"authentification": []})", "« authentification » doit être un objet."},
      {R"({"authentification": {"utilisateurs": {}}})", "« utilisateurs » doit être une liste d'au plus 10000"},
      {R"({"authentification": {"utilisateurs": [{"login": "a"}]}})", "« utilisateurs » doit avoir « alea »."},
      {R"({"authentification": {"utilisateurs": [)" + utilisateur + R"(, "mot_de_passe": "x"}]}})",
       "membre inconnu « mot_de_passe » dans « utilisateurs »."},
      {R"({"authentification": {"utilisateurs": [{"login": "", "alea": "s", "empreinte": ")" + empreinte +
           R"(", "identifiant": 1}]}})",
       "« login » doit être un texte non vide."},
      {R"({"authentification": {"utilisateurs": [{"login": "a", "alea": "s", "empreinte": ")" + empreinte.toLower() +
           R"(", "identifiant": 1}]}})",
       "« empreinte » doit être 64 chiffres hexadécimaux majuscules."},
      {R"({"authentification": {"utilisateurs": [{"login": "a", "alea": "s", "empreinte": "AB", "identifiant": 1}]}})",
       "« empreinte » doit être 64 chiffres hexadécimaux majuscules."},
      {R"({"authentification": {"utilisateurs": [{"login": "a", "alea": "s", "empreinte": ")" + empreinte +
           R"(", "identifiant": -1}]}})",
       "« identifiant » doit être un entier de 0 à 4294967295."},
      {R"({"authentification": {"utilisateurs_fictifs": 100001}})",
       "« utilisateurs_fictifs » doit être un entier de 0 à 100000."},
      {R"({"authentification": {"comparaison_login": 65536}})",
       "« comparaison_login » doit être un entier de 0 à 65535."},
      {R"({"authentification": {"silencieux": {"heberge": true}}})", "« silencieux » doit avoir « identifiant »."},
      {R"({"authentification": {"silencieux": {"identifiant": 1, "cle": "x"}}})",
       "membre inconnu « cle » dans « silencieux »."},
      {R"({"authentification": {"refus_creation": [""]}})", "« refus_creation » doit être une liste de noms."},
      {R"({"authentification": {"options_mot_de_passe": 32}})",
       "« options_mot_de_passe » doit être un entier de 0 à 31."},
      {R"({"authentification": {"base_utilisateurs": "pret"}})",
       "« base_utilisateurs » doit être « prete », « non_connecte », « en_attente »."},
      {R"({"authentification": {"special_hebergement": 1}})", "« special_hebergement » doit être un texte non vide."},
      {R"({"authentification": {"mot_de_passe": "x"}})", "membre inconnu « mot_de_passe » dans « authentification »."},
      {R"({"authentification": {"login_suspendu": 1}})", "« login_suspendu » doit être true ou false."},
      {R"({"authentification": {"perte_base_utilisateurs_ms": 600001}})",
       "« perte_base_utilisateurs_ms » doit être un entier de 0 à 600000."},
      {R"({"authentification": {"retard_echec_ms": -1}})", "« retard_echec_ms » doit être un entier de 0 à 600000."},
      {R"({"identite": {"version": "future"}})", "« version » doit être « ancienne », « recente »."},
      {R"({"identite": {"pays": "Atlantide"}})", "pays inconnu « Atlantide »."},
      {R"({"identite": {"nom": "x"}})", "membre inconnu « nom » dans « identite »."},
      {R"({"fichier_base": {"a_propos": {"produit": "POV_AUTRE"}}})", "« produit » inconnu : « POV_AUTRE »."},
      {R"({"fichier_base": {"a_propos": {"evenements": [{"genre": 1}]}}})", "« genre » doit être un texte non vide."},
      {R"({"fichier_base": {"donnees_quantitatives": [-1]}})",
       "« donnees_quantitatives » doit être un entier de 0 à 2147483647."},
      {R"({"hebergement": {"elements": [1, 2, 3, 4, 5, 6]}})", "« elements » doit être une liste d'au plus 5 entiers."},
      {R"({"hebergement": {"fichiers": []}})", "membre inconnu « fichiers » dans « hebergement »."},
      {R"({"configuration_smtp": {"config": {"genre": "oauth"}}})",
       "« genre » doit être « IdentifiantMotDePasse » ou « OAuth »."},
      {R"({"configuration_smtp": {"config": {"port": 65536}}})", "« port » doit être un entier de 0 à 65535."},
      {R"({"configuration_smtp": {"adresses_incorrectes": "pas*base64"}})",
       "« adresses_incorrectes » doit être en base 64."},
      {R"({"configuration_smtp": {"profils": [{"nom": "P"}]}})", "« profils » doit avoir « identifiant »."},
      {R"({"authentification": {"utilisateurs": [)" + utilisateur + R"(, "refus": {"a": {"b": 1}}}]}})",
       "imbrication trop profonde."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

// The connected users of the service "infos_serveur": every member of a
// row, the defaults of an empty row, and the refusals of wrong values and of
// too many rows.
TEST(ScenarioEssai, TheConnectedUsers) {
  TScenarioEssai s;
  QString erreur;
  // The two rows written out and the 99998 generated ones make exactly 100000, the highest total
  // accepted. The first row is empty on purpose, to show what a row is worth when nothing is
  // given.
  ASSERT_TRUE(LireScenarioEssai(R"({"utilisateurs_connectes": [{}, {"poste": "P : 1", "utilisateur": "Dupont",
      "base": "B", "espace": "E", "version": "V", "genre_client": "GAI_Relais", "statut": "AutoriseConsult",
      "produit": "POV_BRELCAM", "genre_base": "GBD_BaseArchive", "mode": 2, "directe": false,
      "passerelle": "{11111111-2222-4333-8444-555555555555}", "session": "{AAAAAAAA-2222-4333-8444-555555555555}",
      "identifiant": 4294967295, "connecte_depuis_s": 90000, "mode_exclusif": true,
      "mode_exclusif_verrouille": true}], "utilisateurs_connectes_generes": 99998, "serveur_mode_exclusif": true})",
                                s, erreur))
      << erreur.toStdString();
  ASSERT_EQ(s.utilisateursConnectes.size(), 2u);
  EXPECT_EQ(s.utilisateursConnectesGeneres, 99998);
  EXPECT_TRUE(s.serveurModeExclusif);
  const TUtilisateurConnecteScenarioEssai& vide = s.utilisateursConnectes[0];
  // A connection is direct unless the row says otherwise, so this default is true and not the
  // false one might expect from an omitted boolean.
  EXPECT_TRUE(vide.ligne.ConnexionDirecte);
  // A row without "session" still gets an identifier, derived from its place: the first row, at
  // index 0, is numbered 1. A row that gives its own GUID keeps it, as the second one does.
  EXPECT_EQ(vide.ligne.IdSession, SessionUtilisateurConnecteEssai(1));
  // Durations that are given start at 0, and the table refuses -1, so this value stands apart from
  // a user who connected 0 seconds ago.
  EXPECT_EQ(vide.connecteDepuisSecondes, -1);
  const TUtilisateurConnecteScenarioEssai& u = s.utilisateursConnectes[1];
  const TypeAffUtilisateurConnecte& l = u.ligne;
  EXPECT_EQ(l.Poste, u"P : 1"_qs);
  // Some fields have other names than their JSON members: "utilisateur" goes to StrIdentite, and
  // "mode" further down to GenreUtilisateur.
  EXPECT_EQ(l.StrIdentite, u"Dupont"_qs);
  EXPECT_EQ(l.StrBase, u"B"_qs);
  EXPECT_EQ(l.Espace, u"E"_qs);
  EXPECT_EQ(l.StrVersion, u"V"_qs);
  EXPECT_EQ(l.GenreClient, GAI_Relais);
  EXPECT_EQ(l.Statut, TypeStatutConnexion::AutoriseConsult);
  EXPECT_EQ(l.Produit, POV_BRELCAM);
  EXPECT_EQ(l.GenreBaseDemandee, TypeGenreBaseDemandee::GBD_BaseArchive);
  EXPECT_EQ(l.GenreUtilisateur, 2);
  EXPECT_FALSE(l.ConnexionDirecte);
  EXPECT_EQ(l.IdentifiantPasserelle, TGUID::FromString(u"{11111111-2222-4333-8444-555555555555}"_qs));
  EXPECT_EQ(l.IdSession, TGUID::FromString(u"{AAAAAAAA-2222-4333-8444-555555555555}"_qs));
  EXPECT_EQ(l.IdentUtilisateur, 4294967295u);
  EXPECT_EQ(u.connecteDepuisSecondes, 90000);
  EXPECT_TRUE(l.ModeExclusif);
  EXPECT_TRUE(l.ModeExclusifVerrouille);

  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // The cap applies to the sum as well as to each part. One row and 100000 generated ones are each
  // within bounds, but together they make 100001 and are refused. The message for "poste" asks for
  // a text, whereas "statut" must be a text that is not empty, because it has to name an
  // enumerator.
  const Cas cas[] = {
      {R"({"utilisateurs_connectes": {}})", "« utilisateurs_connectes » doit être une liste d'au plus 100000 lignes."},
      {R"({"utilisateurs_connectes": [[]]})", "« utilisateurs_connectes » doit être un objet."},
      {R"({"utilisateurs_connectes": [{"nom": "x"}]})", "membre inconnu « nom » dans « utilisateurs_connectes »."},
      {R"({"utilisateurs_connectes": [{"poste": 1}]})", "« poste » doit être un texte."},
      {R"({"utilisateurs_connectes": [{"genre_client": "GAI_Inconnu"}]})",
       "« genre_client » inconnu : « GAI_Inconnu »."},
      {R"({"utilisateurs_connectes": [{"statut": ""}]})", "« statut » doit être un texte non vide."},
      {R"({"utilisateurs_connectes": [{"mode": 3}]})", "« mode » doit être un entier de 0 à 2."},
      {R"({"utilisateurs_connectes": [{"session": "1234"}]})", "« session » doit être un GUID entre accolades."},
      {R"({"utilisateurs_connectes": [{"connecte_depuis_s": -1}]})", "« connecte_depuis_s » doit être un entier"},
      {R"({"utilisateurs_connectes": [{"directe": "non"}]})", "« directe » doit être true ou false."},
      {R"({"utilisateurs_connectes_generes": 100001})",
       "« utilisateurs_connectes_generes » doit être un entier de 0 à 100000."},
      {R"({"utilisateurs_connectes": [{}], "utilisateurs_connectes_generes": 100000})",
       "plus de 100000 utilisateurs connectés."},
      {R"({"serveur_mode_exclusif": 1})", "« serveur_mode_exclusif » doit être true ou false."},
      {R"({"rapport_erreur_auto": "oui"})", "« rapport_erreur_auto » doit être true ou false."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

// A relative file of calls is taken from the scenario file's folder.
TEST(ScenarioEssai, TheFileOfCallsIsTakenFromTheScenarioFolder) {
  QTemporaryDir dossier;
  // Each pair is the path as written and the path expected after reading. The second one is
  // absolute and must come back unchanged. Both pairs hold two QString values, which the braced
  // list needs in order to have a single element type.
  for (const auto& [donne, attendu] : {std::pair{u"appels.jsonl"_qs, dossier.filePath(u"appels.jsonl"_qs)},
                                       std::pair{u"/ailleurs/appels.jsonl"_qs, u"/ailleurs/appels.jsonl"_qs}}) {
    QFile f(dossier.filePath(u"s.json"_qs));
    // Both passes write the same s.json, so the previous content has to be discarded; any of it
    // left over would follow the new object and make the JSON malformed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The path is inserted without JSON escaping, which suits these two because they contain
    // neither a quote nor a backslash.
    f.write(R"({"fichier_appels": ")" + donne.toUtf8() + R"("})");
    f.close();
    TScenarioEssai s;
    QString erreur;
    // This must be the file entry point: the folder used to complete the path comes from the name
    // of the scenario file, which LireScenarioEssai does not receive.
    ASSERT_TRUE(LireFichierScenarioEssai(f.fileName(), s, erreur)) << erreur.toStdString();
    EXPECT_EQ(s.fichierAppels, attendu);
  }
}

// The refusals of the publication service: classes of the activation
// family, each with its own fields only.
TEST(ScenarioEssai, ThePublicationRefusals) {
  TScenarioEssai s;
  QString erreur;
  // The first refusal carries the fields of its own class, the database name and the network
  // drive, and the second the server name and the session counts. Both lists are read in the same
  // form, though they end in separate fields.
  ASSERT_TRUE(LireScenarioEssai(R"({"publication": {"actif": true,
      "refus_mise_en_service": [{"classe": "EERREURMISEENSERVICEEMPLACEMENTBASEINAPROPRIE", "message": "m",
                                 "titre": "t", "recuperable": true, "nom_base": "b", "disque_reseau": true}],
      "refus_arret": [{"classe": "EERREURARRETMISEENSERVICECLIENTSCONNECTESKEL", "nom_serveur_donnees": "S",
                       "clients_lourds": 1, "serveurs_http": 2, "services_web": 3, "relais": 4, "serveurs": 5}]}})",
                                s, erreur))
      << erreur.toStdString();
  EXPECT_TRUE(s.publication.actif);
  ASSERT_EQ(s.publication.refusMiseEnService.size(), 1u);
  const TRefusPublicationScenarioEssai& emplacement = s.publication.refusMiseEnService[0];
  EXPECT_EQ(emplacement.classe, u"EERREURMISEENSERVICEEMPLACEMENTBASEINAPROPRIE"_qs);
  EXPECT_EQ(emplacement.message, u"m"_qs);
  EXPECT_EQ(emplacement.titre, u"t"_qs);
  EXPECT_TRUE(emplacement.recuperable);
  EXPECT_EQ(emplacement.nomBase, u"b"_qs);
  EXPECT_TRUE(emplacement.disqueReseau);
  ASSERT_EQ(s.publication.refusArret.size(), 1u);
  EXPECT_EQ(s.publication.refusArret[0].nomServeurDonnees, u"S"_qs);
  // The five counts given are all different, so two of them swapped would be noticed. The 0 in
  // fourth place is a count that this text does not supply, which puts "relais" fifth and
  // "serveurs" sixth.
  EXPECT_EQ(s.publication.refusArret[0].decompte, (TypeDecompteSessions{1, 2, 3, 0, 4, 5}));

  // Makes 101 refusals, one over the limit: 100 entries with a trailing comma and a last one
  // without, so the text stays valid JSON and only the length of the list is wrong.
  const QByteArray cent = "{\"publication\": {\"refus_mise_en_service\": [" +
                          QByteArray(R"({"classe": "EERREURACTIVATIONSERVEUR"},)").repeated(100) +
                          R"({"classe": "EERREURACTIVATIONSERVEUR"}]}})";
  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // "autre" is unknown everywhere, while "relais" is a known member that the given class does not
  // have; the two cases have different messages. In the row with "nom_base" the class comes after
  // the field, so checking a field against its class cannot depend on the order in the text. A
  // negative "relais" is refused for its value under a class that does have that field.
  const Cas cas[] = {
      {R"({"publication": []})", "« publication » doit être un objet."},
      {R"({"publication": {"actif": 1}})", "« actif » doit être true ou false."},
      {R"({"publication": {"refus": []}})", "membre inconnu « refus » dans « publication »."},
      {R"({"publication": {"refus_arret": {}}})", "« refus_arret » doit être une liste d'au plus 100 refus."},
      {cent, "« refus_mise_en_service » doit être une liste d'au plus 100 refus."},
      {R"({"publication": {"refus_arret": [{"message": "m"}]}})", "« refus_arret » doit avoir « classe »."},
      {R"({"publication": {"refus_arret": [{"classe": "EEXCEPTIONSERIALISABLE"}]}})",
       "classe de refus inconnue « EEXCEPTIONSERIALISABLE »."},
      {R"({"publication": {"refus_arret": [{"classe": "EERREURDESACTIVATIONSERVEUR", "autre": 1}]}})",
       "membre inconnu « autre » dans « refus_arret »."},
      {R"({"publication": {"refus_arret": [{"nom_base": "b", "classe": "EERREURMISEENSERVICEBASENONCHARGEE"}]}})",
       "« nom_base » n'est pas un champ de « EERREURMISEENSERVICEBASENONCHARGEE »."},
      {R"({"publication": {"refus_arret": [{"classe": "EERREURDESACTIVATIONSERVEUR", "relais": 1}]}})",
       "« relais » n'est pas un champ de « EERREURDESACTIVATIONSERVEUR »."},
      {R"({"publication": {"refus_arret": [{"classe": "EERREURARRETMISEENSERVICECLIENTSCONNECTES", "relais": -1}]}})",
       "« relais » doit être un entier de 0 à 2147483647."},
      {R"({"publication": {"refus_arret": [{"classe": "EERREURDESACTIVATIONSERVEUR", "recuperable": "oui"}]}})",
       "« recuperable » doit être true ou false."},
  };
  for (const Cas& c : cas) {
    // Cut to 120 bytes because of the row with 101 refusals; twice the length used elsewhere, as
    // these texts differ late in the line.
    SCOPED_TRACE(c.texte.left(120).toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

}  // namespace
}  // namespace orvane::test

namespace orvane::test {
namespace {

// The operations journal's folder (from the scenario's folder when
// relative), the refusal of the error-report setting and the server's
// messages, read strictly.
TEST(ScenarioEssai, TheOperationsJournalAndTheServerMessages) {
  QTemporaryDir dossier;
  QFile f(dossier.filePath(u"s.json"_qs));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"journal_operations": "journal", "refus_rapport_erreur": "Refusé",
              "messages_serveur": [{"message": "m", "titre": "t", "html": true}, {"message": "seul", "titre": ""}]})");
  // The file has to be complete on disk before it is read back by name below. fileName() remains
  // usable after closing.
  f.close();
  TScenarioEssai s;
  QString erreur;
  ASSERT_TRUE(LireFichierScenarioEssai(f.fileName(), s, erreur)) << erreur.toStdString();
  // The journal's folder follows the same rule as the file of calls: a relative path is completed
  // from the folder of the scenario file.
  EXPECT_EQ(s.journalOperations, dossier.filePath(u"journal"_qs));
  EXPECT_EQ(s.refusRapportErreur, u"Refusé"_qs);
  ASSERT_EQ(s.messagesServeur.size(), 2u);
  EXPECT_EQ(s.messagesServeur[0].message, u"m"_qs);
  EXPECT_EQ(s.messagesServeur[0].titre, u"t"_qs);
  EXPECT_TRUE(s.messagesServeur[0].html);
  // "titre" is given as an empty text and accepted. Qt treats an empty and a null QString as
  // equal, so this check does not tell which of the two was stored.
  EXPECT_EQ(s.messagesServeur[1].titre, QString());
  EXPECT_FALSE(s.messagesServeur[1].html);

  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  // "message" is required, and its absence is reported even when a title is present. An empty
  // title passed above, so its message asks for a text and says nothing of it being empty, unlike
  // those for "journal_operations" and "refus_rapport_erreur".
  const Cas cas[] = {
      {R"({"journal_operations": ""})", "« journal_operations » doit être un texte non vide."},
      {R"({"refus_rapport_erreur": 1})", "« refus_rapport_erreur » doit être un texte non vide."},
      {R"({"messages_serveur": [{"message": "m", "titre": 2}]})", "« titre » doit être un texte."},
      {R"({"messages_serveur": {}})", "« messages_serveur » doit être une liste d'au plus 100 messages."},
      {R"({"messages_serveur": [{"titre": "t"}]})", "« messages_serveur » doit avoir « message »."},
      {R"({"messages_serveur": [{"message": "m", "lien": "x"}]})",
       "membre inconnu « lien » dans « messages_serveur »."},
      {R"({"messages_serveur": [{"message": "m", "html": "oui"}]})", "« html » doit être true ou false."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    EXPECT_TRUE(erreur.startsWith(u"Scénario incorrect : "_qs + QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

}  // namespace
}  // namespace orvane::test
