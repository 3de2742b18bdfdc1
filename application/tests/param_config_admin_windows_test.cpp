/*
 * Checks how a record of administration parameters is turned into a single line of text and back,
 * and which values are accepted once it is read. The text is a CAW3 header and fields closed by
 * semicolons, with the backslash as escape; the list of dependencies is encoded in the same way
 * inside its own field, so it is escaped twice. Validation is run against a directory tree built
 * on disk, whose data root, installation folder and owner form the constraints.
 * LireParamConfigAdminWindowsEleve combines the two steps, and the refusals of the validation
 * share one message.
 */
#include "application/config_systeme/param_config_admin_windows.h"

#include "foundation/text/chaines.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::AttendreErreur;
using test::MessageDe;

// A record meant for the round trip: its texts hold separators, backslashes, accented letters and
// blanks wherever the encoding could go wrong.
TypeParamConfigAdminWindows Complet() {
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = true;
  p.SansMessageReussite = false;
  p.Affichages = Affichage(cawServices);
  // The final backslash is the hard case: left unescaped, it would escape the separator after it
  // and merge this field with the next.
  p.Titre = u"Gestion; des \\services\\"_qs;
  p.SignalementSvcMiseAJour = true;
  p.DossierConfig = u"/var/lib/Orvane/Données"_qs;
  p.ChangerConfigHttpSysteme = true;
  p.UrlAReserver = u"https://+:443/orvane/"_qs;
  p.FiltreReservations = u"/orvane/"_qs;
  p.HotePourLiaisonSni = u"serveur.lycee.fr"_qs;
  p.ServiceWindows.Action = GASW_SuppressionServicesWindowsOrvane;
  p.ServiceWindows.NomApplication = u"Serveur ; de données"_qs;
  p.ServiceWindows.Identifiant = u"ServeurDonnees"_qs;
  p.ServiceWindows.Titre = u"Serveur \\ 1"_qs;
  p.ServiceWindows.Description = u"Sert; les \\; bases"_qs;
  p.ServiceWindows.Executable = u"/opt/orvane/serveur"_qs;
  p.ServiceWindows.LigneDeCommande = u"-port 49300 -nom \\a;b"_qs;
  p.ServiceWindows.CritereTitre = u"Serveur"_qs;
  // Escaped at two levels. Within the list A;1 becomes A\;1, and in the whole text that becomes
  // A\\\;1. The second element ends in a backslash for the same reason as the title.
  p.ServiceWindows.Dependances = {u"A;1"_qs, u"B\\"_qs, u"C"_qs};
  return p;
}

TEST(ParamConfigAdminWindows, TexteDuneFicheVideEtDeFormesParticulieres) {
  TypeParamConfigAdminWindows vide;
  // Twenty fields, numbered 0 to 19, each closed by a separator, the last one included. Booleans
  // are 0 or -1, the tabs take two digits and the action is written by its name.
  EXPECT_EQ(EncoderParamConfigAdminWindows(vide), u"CAW3;0;0;00;;0;;0;;;;GASW_Aucune;;;;;;;;;"_qs);

  TypeParamConfigAdminWindows deux = vide;
  deux.Affichages = kAffichagesTous;
  deux.ModeSilencieux = true;
  deux.ServiceWindows.Action = GASW_CreationDemarrage;
  deux.ServiceWindows.Dependances = {u"A"_qs, u"B"_qs};
  // The list alone reads A;B; because each of its elements is closed too. Its two separators are
  // then escaped, and a plain one closes the field.
  EXPECT_EQ(EncoderParamConfigAdminWindows(deux), u"CAW3;-1;0;03;;0;;0;;;;GASW_CreationDemarrage;;;;;;;;A\\;B\\;;"_qs);

  TypeParamConfigAdminWindows titre = vide;
  titre.Titre = u"a;b\\c"_qs;
  EXPECT_TRUE(EncoderParamConfigAdminWindows(titre).startsWith(u"CAW3;0;0;00;a\\;b\\\\c;"_qs));
}

TEST(ParamConfigAdminWindows, AllerRetourGardeChaqueChamp) {
  const TypeParamConfigAdminWindows p = Complet();
  EXPECT_EQ(DecoderParamConfigAdminWindows(EncoderParamConfigAdminWindows(p)), p);
  // Goes through the action values from the first to the last, which relies on their being
  // contiguous. An action added after GASW_Arret would need a new upper bound here.
  for (uint8_t a = GASW_Aucune; a <= GASW_Arret; ++a) {
    TypeParamConfigAdminWindows q = p;
    q.ServiceWindows.Action = static_cast<TypeGenreActionServiceWindows>(a);
    // Cycles through 0 to 3, the four combinations of the two tabs.
    q.Affichages = a % 4;
    // Converted because a uint8_t would be printed as a character.
    EXPECT_EQ(DecoderParamConfigAdminWindows(EncoderParamConfigAdminWindows(q)), q) << int(a);
  }
}

// Texts from the field list of an empty record, one field replaced.
QString AvecChamp(int position, const QString& valeur) {
  // Splitting drops the final separator and joining puts it back, so positions run from 0 to 19.
  // The new value is given in plain form, since the joining escapes it; a list of dependencies
  // must already carry its own inner escapes.
  QStringList champs = DecouperAvecEchappement(EncoderParamConfigAdminWindows({}), u';', u'\\');
  champs[position] = valeur;
  return JoindreAvecEchappement(champs, u';', u'\\');
}

// The reader takes more forms than the writer produces, and these rows fix how far that goes.
TEST(ParamConfigAdminWindows, LectureDesFormesAdmises) {
  struct Cas {
    const char* nom;
    QString texte;
    // Looks at the one field that the row has replaced.
    std::function<bool(const TypeParamConfigAdminWindows&)> attendu;
  };
  // A Boolean is any whole number, true when not zero, or the word true or false in any letter
  // case. Tabs are read by value, so 2, 03 and 0001 are all accepted. An action's name must match
  // exactly: another case or an unknown name raises nothing and gives GASW_Aucune. In the last row
  // x\;y; is a list with one element, x;y.
  const std::vector<Cas> cas = {
      {"booleen nombre", AvecChamp(1, u"7"_qs), [](auto& p) { return p.ModeSilencieux; }},
      {"booleen negatif", AvecChamp(2, u"-1"_qs), [](auto& p) { return p.SansMessageReussite; }},
      {"booleen mot", AvecChamp(5, u"tRuE"_qs), [](auto& p) { return p.SignalementSvcMiseAJour; }},
      {"booleen faux", AvecChamp(7, u"FALSE"_qs), [](auto& p) { return !p.ChangerConfigHttpSysteme; }},
      {"onglets 03", AvecChamp(3, u"03"_qs), [](auto& p) { return p.Affichages == kAffichagesTous; }},
      {"onglets 1 chiffre", AvecChamp(3, u"2"_qs), [](auto& p) { return p.Affichages == Affichage(cawServices); }},
      {"onglets zeros", AvecChamp(3, u"0001"_qs), [](auto& p) { return p.Affichages == Affichage(cawServeurHttp); }},
      {"action inconnue", AvecChamp(11, u"GASW_Formatage"_qs),
       [](auto& p) { return p.ServiceWindows.Action == GASW_Aucune; }},
      {"action casse", AvecChamp(11, u"gasw_arret"_qs), [](auto& p) { return p.ServiceWindows.Action == GASW_Aucune; }},
      {"action arret", AvecChamp(11, u"GASW_Arret"_qs), [](auto& p) { return p.ServiceWindows.Action == GASW_Arret; }},
      {"dependances", AvecChamp(19, u"x\\;y;"_qs),
       [](auto& p) { return p.ServiceWindows.Dependances == QStringList{u"x;y"_qs}; }},
  };
  for (const Cas& c : cas) {
    TypeParamConfigAdminWindows p;
    // Fatal, because after an exception p would still be the default record and the check below
    // would say nothing about the text.
    ASSERT_NO_THROW(p = DecoderParamConfigAdminWindows(c.texte)) << c.nom;
    EXPECT_TRUE(c.attendu(p)) << c.nom;
  }
}

TEST(ParamConfigAdminWindows, TextesMalFormesRefuses) {
  // The texts below are mostly made from this valid one by a single change, so each failure has
  // one cause.
  const QString vide = EncoderParamConfigAdminWindows({});
  const QString incorrect = SParametreIncorrect.Charger();
  const QString tronquee = u"Chaîne de caractères tronquée"_qs;
  struct Cas {
    const char* nom;
    QString texte;
    QString message;
  };
  // Three kinds of refusal. A wrong header, a wrong number of fields or a mask beyond 03 gives the
  // general message. A text whose last field is not closed is truncated: adding x; makes 21
  // fields, while adding x alone leaves one open. A value that cannot be converted is quoted in
  // its message, blanks included. The very long mask ends in 3, so a conversion that kept the low
  // bits would wrongly find it valid.
  const std::vector<Cas> cas = {
      {"19 champs", vide.chopped(1), incorrect},
      {"21 champs", vide + u"x;"_qs, incorrect},
      {"entete minuscule", u"caw3"_qs + vide.mid(4), incorrect},
      {"autre entete", u"CAW2"_qs + vide.mid(4), incorrect},
      {"texte vide", QString(), incorrect},
      {"onglets 04", AvecChamp(3, u"04"_qs), incorrect},
      {"onglets FF", AvecChamp(3, u"FF"_qs), incorrect},
      {"onglets longs", AvecChamp(3, u"100000000000000000003"_qs), incorrect},
      {"texte apres le dernier separateur", vide + u"x"_qs, tronquee},
      {"echappement final", vide + u"\\"_qs, tronquee},
      {"dependances tronquees", AvecChamp(19, u"a;b"_qs), tronquee},
      {"booleen mot", AvecChamp(1, u"oui"_qs), u"'oui' n'est pas une valeur booléenne correcte"_qs},
      {"booleen vide", AvecChamp(2, QString()), u"'' n'est pas une valeur booléenne correcte"_qs},
      {"booleen blanc", AvecChamp(5, u" 1"_qs), u"' 1' n'est pas une valeur booléenne correcte"_qs},
      {"onglets non hexa", AvecChamp(3, u"0x"_qs), u"'0x' n'est pas une valeur entière correcte"_qs},
  };
  // The whole message is compared, so a text refused for another reason than the expected one also
  // fails.
  for (const Cas& c : cas) EXPECT_EQ(MessageDe([&] { DecoderParamConfigAdminWindows(c.texte); }), c.message) << c.nom;
}

// A data root and an installation folder with a program in it, owned by
// the test's user, each writable by its owner alone.
class ValidationParam : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fatal, since every path below is built from this folder.
    ASSERT_TRUE(dossier_.isValid());
    const QString r = dossier_.path();
    QDir(r).mkpath(u"donnees/Orvane/config"_qs);
    QDir(r).mkpath(u"ailleurs"_qs);
    QDir(r).mkpath(u"installation/bin"_qs);
    QDir(r).mkpath(u"installation/partage"_qs);
    Fichier(u"installation/bin/serveur"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The folder is private and the file is not: the group may write it. This isolates the rule on
    // the program's own rights.
    Fichier(u"installation/bin/ouvert"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup);
    // The reverse case: a private file in a folder that is opened to others further down.
    Fichier(u"installation/partage/serveur"_qs, QFile::ReadOwner | QFile::WriteOwner);
    Fichier(u"ailleurs/serveur"_qs, QFile::ReadOwner | QFile::WriteOwner);
    // Set after the file has been created in it. The owner keeps the execute right, without which
    // nothing inside the folder could be reached.
    QFile::setPermissions(r + u"/installation/partage"_qs,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther | QFile::ExeOther);
    // Lies under the data root but leads out of it, so a check on the text of the path would not
    // notice.
    QFile::link(r + u"/ailleurs"_qs, r + u"/donnees/Orvane/lien"_qs);
    QFile::link(r + u"/ailleurs/serveur"_qs, r + u"/installation/bin/lien"_qs);
    c_.RacineDonnees = r + u"/donnees/Orvane"_qs;
    c_.DossierInstallation = r + u"/installation"_qs;
    // Read from the folder itself and not assumed, so the tests work whichever user runs them.
    c_.ProprietaireAttendu = QFileInfo(r).ownerId();
  }

  // Creates an empty file and then sets its rights explicitly, so that the umask has no part in
  // the result.
  void Fichier(const QString& nom, QFile::Permissions droits) {
    QFile f(dossier_.path() + u'/' + nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(droits);
  }

  // Plain concatenation without any tidying: double slashes, dots and parent steps must reach the
  // validation exactly as written.
  QString R(const QString& sousChemin) const { return dossier_.path() + sousChemin; }

  QTemporaryDir dossier_;
  TypeContraintesParamConfigAdminWindows c_;
};

// Begins with one record in which nearly every checked field is filled, then varies the folder and
// the address alone.
TEST_F(ValidationParam, ParametresSursAcceptes) {
  TypeParamConfigAdminWindows p;
  p.Titre = u"Attribution des droits"_qs;
  // The last folder does not exist yet, which is accepted as long as it lies under the data root.
  p.DossierConfig = R(u"/donnees/Orvane/config/nouveau"_qs);
  p.UrlAReserver = u"https://+:443/orvane/"_qs;
  // Surrounding blanks and capitals are accepted. The comparison below shows that the record is
  // returned as given and not normalised.
  p.HotePourLiaisonSni = u" Serveur.Lycee.FR "_qs;
  p.ServiceWindows.Action = GASW_CreationDemarrage;
  p.ServiceWindows.Executable = R(u"/installation/bin/serveur"_qs);
  // Quotes are allowed in a command line when they are paired; the tests of refusal include one
  // with a single quote.
  p.ServiceWindows.LigneDeCommande = u"-port 49300 -Serveur \"cle du serveur\""_qs;
  p.ServiceWindows.Dependances = {u"reseau"_qs};
  EXPECT_NO_THROW(ValiderParamConfigAdminWindows(p, c_));
  // Goes the whole way: encoded, decoded and validated, the record comes back equal.
  EXPECT_EQ(LireParamConfigAdminWindowsEleve(EncoderParamConfigAdminWindows(p), c_), p);
  // The maker's folder itself, as the start-up chain names it.
  for (const QString& dossier :
       {R(u"/donnees/Orvane/"_qs), R(u"/donnees/Orvane"_qs), R(u"/donnees/Orvane/config/"_qs)}) {
    // One final slash makes no difference, on the root or on a folder inside it. Two are refused
    // in the next test.
    p.DossierConfig = dossier;
    EXPECT_NO_THROW(ValiderParamConfigAdminWindows(p, c_)) << dossier.toStdString();
  }
  // The host may be a wildcard, + or *, an IPv4 address, an IPv6 address in brackets or a name,
  // and the port may be left out. Each address ends in a slash, which the validation requires.
  for (const QString& url : {u"http://+:80/"_qs, u"http://*:8080/a/b/"_qs, u"http://127.0.0.1:80/"_qs,
                             u"https://[::1]:443/x/"_qs, u"http://serveur.lycee.fr/"_qs}) {
    p.UrlAReserver = url;
    EXPECT_NO_THROW(ValiderParamConfigAdminWindows(p, c_)) << url.toStdString();
  }
}

TEST_F(ValidationParam, ParametresHostilesRefuses) {
  using Changer = std::function<void(TypeParamConfigAdminWindows&)>;
  // Several rows are aimed at a check that would only compare texts. Orvane2 starts with the same
  // letters as the data root without being inside it, and config/../../x starts inside but ends at
  // donnees/x. Dots are refused even where the path would stay inside, as in /./config. For a
  // program, the place, the kind of file, its rights and those of its folder each have a row. The
  // remaining rows cover control characters, quotes, empty dependencies, and the syntax of
  // addresses and hosts.
  const std::vector<std::pair<const char*, Changer>> cas = {
      {"dossier par un lien", [&](auto& p) { p.DossierConfig = R(u"/donnees/Orvane/lien/x"_qs); }},
      {"dossier remonte", [&](auto& p) { p.DossierConfig = R(u"/donnees/Orvane/config/../../x"_qs); }},
      {"dossier point", [&](auto& p) { p.DossierConfig = R(u"/donnees/Orvane/./config"_qs); }},
      {"dossier relatif", [&](auto& p) { p.DossierConfig = u"Orvane/config"_qs; }},
      {"dossier deux barres", [&](auto& p) { p.DossierConfig = R(u"/donnees/Orvane/config//"_qs); }},
      {"dossier voisin", [&](auto& p) { p.DossierConfig = R(u"/donnees/Orvane2/x"_qs); }},
      {"dossier hors racine", [&](auto& p) { p.DossierConfig = u"/etc"_qs; }},
      {"programme relatif", [&](auto& p) { p.ServiceWindows.Executable = u"bin/serveur"_qs; }},
      {"programme hors installation", [&](auto& p) { p.ServiceWindows.Executable = R(u"/ailleurs/serveur"_qs); }},
      {"programme remonte", [&](auto& p) { p.ServiceWindows.Executable = R(u"/installation/../ailleurs/serveur"_qs); }},
      {"programme lien", [&](auto& p) { p.ServiceWindows.Executable = R(u"/installation/bin/lien"_qs); }},
      {"programme modifiable", [&](auto& p) { p.ServiceWindows.Executable = R(u"/installation/bin/ouvert"_qs); }},
      {"dossier modifiable", [&](auto& p) { p.ServiceWindows.Executable = R(u"/installation/partage/serveur"_qs); }},
      {"programme absent", [&](auto& p) { p.ServiceWindows.Executable = R(u"/installation/bin/absent"_qs); }},
      {"programme dossier", [&](auto& p) { p.ServiceWindows.Executable = R(u"/installation/bin"_qs); }},
      {"guillemet seul commande", [](auto& p) { p.ServiceWindows.LigneDeCommande = u"-x \" -y"_qs; }},
      {"controle commande", [](auto& p) { p.ServiceWindows.LigneDeCommande = u"-x\n-y"_qs; }},
      {"controle titre", [](auto& p) { p.Titre = u"a\nb"_qs; }},
      {"controle service", [](auto& p) { p.ServiceWindows.Titre = u"a\x1b[2Jb"_qs; }},
      {"guillemet nom", [](auto& p) { p.ServiceWindows.Identifiant = u"a\"b"_qs; }},
      {"controle dependance", [](auto& p) { p.ServiceWindows.Dependances = {u"a\tb"_qs}; }},
      {"dependance vide", [](auto& p) { p.ServiceWindows.Dependances = {QString()}; }},
      {"guillemet critere", [](auto& p) { p.ServiceWindows.CritereTitre = u"\""_qs; }},
      {"guillemet filtre", [](auto& p) { p.FiltreReservations = u"/a\"/"_qs; }},
      {"url autre schema", [](auto& p) { p.UrlAReserver = u"ftp://+:21/"_qs; }},
      {"url sans barre finale", [](auto& p) { p.UrlAReserver = u"http://+:80/orvane"_qs; }},
      {"url sans chemin", [](auto& p) { p.UrlAReserver = u"http://+:80"_qs; }},
      {"url port", [](auto& p) { p.UrlAReserver = u"http://+:99999/"_qs; }},
      {"url blanc", [](auto& p) { p.UrlAReserver = u"http://a b:80/"_qs; }},
      {"url sans hote", [](auto& p) { p.UrlAReserver = u"http://:80/"_qs; }},
      {"url guillemet", [](auto& p) { p.UrlAReserver = u"http://+:80/\"/"_qs; }},
      {"hote point-virgule", [](auto& p) { p.HotePourLiaisonSni = u"a;b"_qs; }},
      {"hote tiret", [](auto& p) { p.HotePourLiaisonSni = u"-a.fr"_qs; }},
      {"hote vide interne", [](auto& p) { p.HotePourLiaisonSni = u"a..fr"_qs; }},
      {"hote chemin", [](auto& p) { p.HotePourLiaisonSni = u"a/b"_qs; }},
  };
  for (const auto& [nom, changer] : cas) {
    // Starts from an empty record each time, so the changed field alone can be the cause of the
    // refusal.
    TypeParamConfigAdminWindows p;
    changer(p);
    // Checks the kind of the exception as well as its message; nom tells which row has failed.
    AttendreErreur<Exception>([&] { ValiderParamConfigAdminWindows(p, c_); }, SParametreIncorrect.Charger(), nom);
  }
}

TEST_F(ValidationParam, ContraintesAbsentesEtTexteTropLong) {
  TypeParamConfigAdminWindows p;
  p.DossierConfig = R(u"/donnees/Orvane/config"_qs);
  // Empty constraints refuse: a data root that is not given does not mean that any folder will do.
  EXPECT_EQ(MessageDe([&] { ValiderParamConfigAdminWindows(p, {}); }), SParametreIncorrect.Charger());
  // Cleared so that the folder of the previous check cannot cause this refusal, which must come
  // from the program and the missing installation folder.
  p = {};
  p.ServiceWindows.Executable = R(u"/installation/bin/serveur"_qs);
  EXPECT_EQ(MessageDe([&] { ValiderParamConfigAdminWindows(p, {}); }), SParametreIncorrect.Charger());
  TypeContraintesParamConfigAdminWindows autreProprietaire = c_;
  // The file and its rights are those accepted earlier; only the expected owner differs, by one.
  autreProprietaire.ProprietaireAttendu = c_.ProprietaireAttendu + 1;
  EXPECT_EQ(MessageDe([&] { ValiderParamConfigAdminWindows(p, autreProprietaire); }), SParametreIncorrect.Charger());

  TypeParamConfigAdminWindows long_;
  // The description alone has as many characters as the limit allows, so the header and separators
  // carry the encoded text past it. The limit concerns the text, hence the call to the reading
  // function and not to the validation.
  long_.ServiceWindows.Description = QString(kTailleMaxParamConfigAdminWindows, u'x');
  EXPECT_EQ(MessageDe([&] { LireParamConfigAdminWindowsEleve(EncoderParamConfigAdminWindows(long_), c_); }),
            SParametreIncorrect.Charger());
}

}  // namespace
}  // namespace orvane
