/*
 * Exercises an options wrapper laid over a plain record of settings: the walk over its described
 * fields, their text form, editing by number, and the XML file and node forms. A wrapper keeps two
 * sets of values, the record and a property tree: Initialiser loads the tree from the record,
 * edits touch the tree, and Valider or a successful reading brings values back to the record.
 * Tests therefore fill the record before Initialiser and look at it after Valider. The command
 * line, the reading question and the remembered save folder belong to the whole process, so tests
 * that change them put them back.
 */
#include "application/parametres/options_wrapper.h"

#include "foundation/values/ligne_de_commande.h"
#include "serialisation/xml/sauvegardeur_xml.h"
#include "testing/contrats/essai_services_contrat.h"
#include "testing/memoire_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace orvane {
namespace {

using Essai = TypeOptionsEssai;

// A wrapper over a record of its own, started at the defaults.
class TWrapperEssai : public TOptionsWrapperRTTI<Essai> {
 public:
  // Bases are built before members, so the base gets the address of a record that holds no value
  // yet. The defaults go to it as a separate argument, and the member initialiser fills the record
  // just afterwards.
  TWrapperEssai() : TOptionsWrapperRTTI<Essai>(&options, DefautsOptionsDe<Essai>()) {}
  Essai options = DefautsOptionsDe<Essai>();
};

// Linear, case-sensitive search by identifier, giving -1 when the path is no option. Before
// Initialiser the count is 0, so every search then gives -1.
int32_t NumeroOptionsWrapper(const TOptionsWrapper& w, const QString& chemin) {
  for (int32_t i = 0; i < w.GetNbOptions(); ++i)
    if (w.GetStrIdentifiant(i) == chemin) return i;
  return -1;
}

// Counts its calls and answers with a scripted value.
class TSaisieEssai : public TObjetInterfacable, public IOptionSaisiesDiverses {
 public:
  TSaisieEssai() : TObjetInterfacable(true) {}
  // The request is recorded before the answer is decided, so even a refusal leaves its caption,
  // names and minimum to be checked. With no scripted answer valeur stays as it was received and
  // the result is false.
  bool SaisirValeur(TProprietes::TypeValeurProp& valeur, const QString& caption, QObject*, const QStringList& listeEnum,
                    int32_t minEnum) override {
    ++appels;
    titre = caption;
    noms = listeEnum;
    minimum = minEnum;
    if (reponse) valeur = *reponse;
    return reponse.has_value();
  }
  int appels = 0;
  QString titre;
  QStringList noms;
  // Starts at -1 so that the 2 expected for Niveau can only come from a call.
  int32_t minimum = -1;
  // Empty means the user refuses. A value set here serves every later call until it is replaced,
  // so a test sets it anew before editing an option of another type.
  std::optional<TProprietes::TypeValeurProp> reponse;

 protected:
  // The input interface is tried first, and any other identifier goes on to the base, so the
  // object still answers to what the base supports.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IOptionSaisiesDiverses>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Checks the static description of the record first, then the options that a live wrapper makes of
// it. The two counts differ because a field may be described and still be skipped.
TEST(TOptionsWrapper, LeParcoursSuitLesChampsDecritsEtLeursDecalages) {
  struct Attendu {
    const char* chemin;
    TypeGenreOption genre;
    // Counted from the start of the outermost record: trace.cache.taille adds the offsets of
    // trace, of cache within it and of taille within that.
    size_t offset;
    size_t taille;
  };
  // Compared by index, so the rows must stand in the description's own order. Petit has a row,
  // with the genre Ignoree, although it never becomes an option.
  const Attendu attendus[] = {
      {"debug", TypeGenreOption::Booleen, offsetof(Essai, debug), 1},
      {"trace.actif", TypeGenreOption::Booleen, offsetof(Essai, trace) + offsetof(Essai::Ttrace, actif), 1},
      {"trace.tracerblocs", TypeGenreOption::Cardinal, offsetof(Essai, trace) + offsetof(Essai::Ttrace, tracerblocs),
       4},
      {"trace.cache.taille", TypeGenreOption::Entier,
       offsetof(Essai, trace) + offsetof(Essai::Ttrace, cache) + offsetof(Essai::Ttrace::Tcache, taille), 4},
      {"Niveau", TypeGenreOption::Enumeration, offsetof(Essai, Niveau), 1},
      {"Couleurs", TypeGenreOption::Ensemble, offsetof(Essai, Couleurs), sizeof(TCouleurs)},
      {"Octets", TypeGenreOption::Ensemble, offsetof(Essai, Octets), sizeof(TOctetsEssai)},
      {"Petit", TypeGenreOption::Ignoree, offsetof(Essai, Petit), 2},
      {"Delai", TypeGenreOption::Int64, offsetof(Essai, Delai), 8},
      {"Taux", TypeGenreOption::DateHeure, offsetof(Essai, Taux), 8},
      {"Nom", TypeGenreOption::Chaine, offsetof(Essai, Nom), sizeof(QString)},
  };
  const auto options = InfosOptionsDe<Essai>()->options;
  // Fatal on purpose: the loop indexes attendus up to the size of options, and a longer
  // description would read past the end of the array.
  ASSERT_EQ(options.size(), std::size(attendus));
  for (size_t i = 0; i < options.size(); ++i) {
    SCOPED_TRACE(attendus[i].chemin);
    EXPECT_EQ(options[i].chemin, attendus[i].chemin);
    EXPECT_EQ(options[i].genre, attendus[i].genre);
    EXPECT_EQ(static_cast<size_t>(options[i].offset), attendus[i].offset);
    EXPECT_EQ(static_cast<size_t>(options[i].taille), attendus[i].taille);
  }

  // Undescribed (Interne) and skipped (Petit, 16 bits; Lettre) fields are no options.
  TWrapperEssai w;
  EXPECT_EQ(w.NomOptions(), u"Options Essai");
  // The tree is empty until Initialiser, although the name of the options is known already.
  EXPECT_EQ(w.GetNbOptions(), 0);
  w.Initialiser();
  // Eleven fields are described; less Petit, ten become options.
  EXPECT_EQ(w.GetNbOptions(), 10);
  EXPECT_FALSE(w.ValeurOptions().ProprieteExiste(u"Interne"_qs));
  EXPECT_FALSE(w.ValeurOptions().ProprieteExiste(u"Petit"_qs));
}

TEST(TOptionsWrapper, TypesEtValeursEnTexte) {
  TWrapperEssai w;
  // Set before Initialiser and different from the default, cNiveauHaut, which shows that the tree
  // is loaded from the record and not from the defaults.
  w.options.Niveau = TypeNiveauEssai::cNiveauMoyen;
  w.Initialiser();
  struct Ligne {
    QString chemin, type, valeur;
  };
  // The large numbers are there to catch a narrowing: -5000000000 does not fit in 32 bits, and
  // 4000000000 read as a signed 32-bit number would show as -294967296. A set with named elements
  // lists the names, with a space after each comma; a set of plain numbers has no space.
  const Ligne lignes[] = {
      {u"Couleurs"_qs, u"TCouleurs"_qs, u"[Rouge, Bleu]"_qs},
      {u"debug"_qs, u"Boolean"_qs, u"TRUE"_qs},
      {u"Delai"_qs, u"Int64"_qs, u"-5000000000"_qs},
      {u"Niveau"_qs, u"TypeNiveauEssai"_qs, u"cNiveauMoyen"_qs},
      {u"Nom"_qs, u"STRING"_qs, u"Velmo"_qs},
      {u"Octets"_qs, u"TOctetsEssai"_qs, u"[1,200]"_qs},
      {u"trace.actif"_qs, u"Boolean"_qs, u"FALSE"_qs},
      {u"trace.cache.taille"_qs, u"Integer"_qs, u"-20"_qs},
      {u"trace.tracerblocs"_qs, u"Cardinal"_qs, u"4000000000"_qs},
  };
  for (const Ligne& l : lignes) {
    SCOPED_TRACE(l.chemin.toStdString());
    const int32_t n = NumeroOptionsWrapper(w, l.chemin);
    // Stops here when the path is missing, since the queries below raise for -1 and would hide the
    // cause.
    ASSERT_GE(n, 0);
    EXPECT_EQ(w.GetStrType(n), l.type);
    EXPECT_EQ(w.GetStrValeur(n), l.valeur);
  }
  EXPECT_EQ(w.GetStrType(NumeroOptionsWrapper(w, u"Taux"_qs)), u"TDateTime");
  // The text of the date need only exist; its format is left open here.
  EXPECT_FALSE(w.GetStrValeur(NumeroOptionsWrapper(w, u"Taux"_qs)).isEmpty());
  EXPECT_EQ(w.GetStrDescription(NumeroOptionsWrapper(w, u"Niveau"_qs)), u"niveau");

  // Numbered in the tree's order: names sorted without case, sub-trees walked in place.
  EXPECT_EQ(w.GetStrIdentifiant(0), u"Couleurs");
  // The full order is Couleurs, debug, Delai, Niveau, Nom, Octets, Taux, then trace.actif,
  // trace.cache.taille and trace.tracerblocs at 7, 8 and 9. A sort that minded case would move
  // debug from 1 to after Taux.
  EXPECT_EQ(w.GetStrIdentifiant(9), u"trace.tracerblocs");

  // An empty named set, a value beyond the names (shown less the minimum).
  w.ValeurOptions().SetValeur(u"Couleurs"_qs, TProprietes::TValeurProp::CreateSet(1, "\0"), true);
  EXPECT_EQ(w.GetStrValeur(NumeroOptionsWrapper(w, u"Couleurs"_qs)), u"[]");
  // The names begin at 2, so 9 has none and is shown as 9 - 2 = 7.
  w.ValeurOptions().Affecter(u"Niveau"_qs, TProprietes::TypeValeurProp(int32_t{9}));
  EXPECT_EQ(w.GetStrValeur(NumeroOptionsWrapper(w, u"Niveau"_qs)), u"7");

  // Out of range: an empty identifier, the other queries raise.
  for (const int32_t n : {-1, 10}) {
    EXPECT_EQ(w.GetStrIdentifiant(n), QString());
    EXPECT_THROW(w.GetStrType(n), EExceptionPropriete);
    EXPECT_THROW(w.GetStrValeur(n), EExceptionPropriete);
    EXPECT_THROW(w.GetStrDescription(n), EExceptionPropriete);
    EXPECT_THROW(w.EditerOptionNumero(n, nullptr), EExceptionPropriete);
  }
}

// Follows one wrapper through edits of three options. The order matters: each edit changes the
// tree alone, and the record is compared before and after Valider to show when the values cross.
TEST(TOptionsWrapper, EditionParNumeroPuisValidation) {
  TWrapperEssai w;
  auto* saisie = Creer<TSaisieEssai>();
  // Holds a counted reference for the length of the test, while the raw pointer gives access to
  // the script and to what was recorded.
  IPtr<IOptionSaisiesDiverses> reference(saisie);
  w.SetOptionSaisiesDiverses(saisie);
  w.Initialiser();

  // A Boolean toggles without asking.
  const int32_t debug = NumeroOptionsWrapper(w, u"debug"_qs);
  // The default of debug is true, so a single toggle must give FALSE and end its default state.
  EXPECT_TRUE(w.GetEstValeurParDefaut(debug));
  EXPECT_TRUE(w.EditerOptionNumero(debug, nullptr));
  EXPECT_EQ(saisie->appels, 0);
  EXPECT_EQ(w.GetStrValeur(debug), u"FALSE");
  EXPECT_FALSE(w.GetEstValeurParDefaut(debug));

  // Other kinds go through the input service; a refusal changes nothing.
  const int32_t niveau = NumeroOptionsWrapper(w, u"Niveau"_qs);
  // No answer is scripted yet, so the service refuses. The call still returns true: its result
  // does not tell whether the value changed.
  EXPECT_TRUE(w.EditerOptionNumero(niveau, nullptr));
  EXPECT_EQ(saisie->titre, u"Modification de Niveau (TypeNiveauEssai)");
  EXPECT_EQ(saisie->noms, (QStringList{u"cNiveauBas"_qs, u"cNiveauMoyen"_qs, u"cNiveauHaut"_qs}));
  // The value of the first name, from which the service can turn a position in the list into a
  // value: 2 is cNiveauBas, 3 cNiveauMoyen and 4 cNiveauHaut.
  EXPECT_EQ(saisie->minimum, 2);
  EXPECT_EQ(w.GetStrValeur(niveau), u"cNiveauHaut");
  // 2 - 2 = 0, the first name, so the text becomes cNiveauBas.
  saisie->reponse = TProprietes::TypeValeurProp(int32_t{2});
  w.EditerOptionNumero(niveau, nullptr);
  EXPECT_EQ(w.GetStrValeur(niveau), u"cNiveauBas");
  const int32_t nom = NumeroOptionsWrapper(w, u"Nom"_qs);
  saisie->reponse = TProprietes::TypeValeurProp(u"Brelcam"_qs);
  w.EditerOptionNumero(nom, nullptr);
  EXPECT_EQ(saisie->titre, u"Modification de Nom (STRING)");

  // The record changes on Valider only; a default put back is the default again.
  EXPECT_TRUE(w.options.debug);
  w.Valider();
  EXPECT_FALSE(w.options.debug);
  EXPECT_EQ(w.options.Niveau, TypeNiveauEssai::cNiveauBas);
  EXPECT_EQ(w.options.Nom, u"Brelcam");
  // An option that was never edited goes through the tree and back unchanged, even when it is too
  // large for 32 bits.
  EXPECT_EQ(w.options.Delai, -5000000000LL);
  EXPECT_TRUE(w.AffecterValeurParDefautAOptionNumero(nom));
  EXPECT_TRUE(w.GetEstValeurParDefaut(nom));
  w.Valider();
  EXPECT_EQ(w.options.Nom, u"Velmo");
  // The service is detached before the test ends: reference is declared after w and so is
  // destroyed first.
  w.SetOptionSaisiesDiverses(nullptr);
}

class LectureFichier : public ::testing::Test {
 protected:
  // The first element stands for the program's name. With -options present a file is read without
  // any question, which is the starting point of each test in this group.
  void SetUp() override { TLigneDeCommande::RemplacerParametres(QStringList{u"essai"_qs, u"-options"_qs}); }
  // Both settings are static and would otherwise carry over into the tests that run next.
  void TearDown() override {
    TLigneDeCommande::RemplacerParametres(std::nullopt);
    TOptionsWrapper::InstallerQuestionLecture(nullptr);
  }
  // Writes under the options' own name in a private folder. The rights are set explicitly after
  // the writing, so the umask does not decide them. The opening is checked with EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  QString Ecrire(const QByteArray& contenu, QFile::Permissions droits = QFile::ReadOwner | QFile::WriteOwner) {
    const QString chemin = dossier_.filePath(u"Options Essai.xml"_qs);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
    f.close();
    f.setPermissions(droits);
    return chemin;
  }
  QTemporaryDir dossier_;
};

bool RepondNon(const QString&) { return false; }
// Kept outside the test because RepondOui is a plain function with no object to store it in. It
// keeps its text after the loop, where it is examined.
QString QuestionPosee;
bool RepondOui(const QString& question) {
  QuestionPosee = question;
  return true;
}

// Runs one reading for each row and checks three outcomes together: the result, whether the file
// is still there, and whether the value arrived.
TEST_F(LectureFichier, Cas) {
  // A true Boolean is written as -1 in this format.
  const QByteArray uneOption =
      R"(<Options><Proprietes nom="trace"><Boolean nom="actif" val="-1"/></Proprietes></Options>)";
  struct Cas {
    const char* nom;
    // Without a value no file is written, and the path given to FromFile does not exist.
    std::optional<QByteArray> contenu;
    bool sansArgument;
    TOptionsWrapper::TQuestionLecture question;
    QFile::Permissions droits;
    bool resultat;
    // The two kinds of failure differ here. Content that cannot be parsed, or an option of the
    // wrong kind, makes the reading remove the file; a refusal by the user or because of the
    // file's rights leaves it.
    bool fichierGarde;
    bool actif;  // trace.actif afterwards
  };
  const QFile::Permissions prive = QFile::ReadOwner | QFile::WriteOwner;
  const Cas cas[] = {
      {"absent", std::nullopt, false, nullptr, prive, false, false, false},
      {"une option", uneOption, false, nullptr, prive, true, true, true},
      {"illisible", QByteArray("<Options><Boolean"), false, nullptr, prive, false, false, false},
      {"mauvais genre",
       QByteArray(R"(<Options><Proprietes nom="trace"><Integer nom="actif" val="1"/>)"
                  R"(</Proprietes></Options>)"),
       false, nullptr, prive, false, false, false},
      {"sans argument, non", uneOption, true, &RepondNon, prive, false, true, false},
      {"sans argument, oui", uneOption, true, &RepondOui, prive, true, true, true},
      {"modifiable par d'autres", uneOption, false, nullptr, prive | QFile::WriteOther, false, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // All cases share one path, so the file kept by a previous case has to go before the next one
    // starts.
    QFile::remove(dossier_.filePath(u"Options Essai.xml"_qs));
    const QString chemin = c.contenu ? Ecrire(*c.contenu, c.droits) : dossier_.filePath(u"Options Essai.xml"_qs);
    TLigneDeCommande::RemplacerParametres(c.sansArgument ? QStringList{u"essai"_qs}
                                                         : QStringList{u"essai"_qs, u"-options"_qs});
    TOptionsWrapper::InstallerQuestionLecture(c.question);
    // A new wrapper for each case, so that a value read earlier cannot pass for one read now.
    TWrapperEssai w;
    EXPECT_EQ(w.FromFile(chemin), c.resultat);
    EXPECT_EQ(QFile::exists(chemin), c.fichierGarde);
    EXPECT_EQ(w.options.trace.actif, c.actif);
    // Every other field keeps its compiled default.
    Essai attendu = DefautsOptionsDe<Essai>();
    // actif has been checked against the table already, so the expected record takes it as it is.
    attendu.trace.actif = w.options.trace.actif;
    EXPECT_EQ(w.options.Nom, attendu.Nom);
    EXPECT_EQ(w.options.debug, attendu.debug);
    EXPECT_EQ(w.options.Niveau, attendu.Niveau);
    EXPECT_EQ(w.options.trace.tracerblocs, attendu.trace.tracerblocs);
  }
  // Of the cases above, only the one answered by RepondOui stores its question, hence the check
  // after the loop.
  EXPECT_TRUE(QuestionPosee.contains(u"Voulez-vous lire le fichier xml ("_qs));
  EXPECT_TRUE(QuestionPosee.contains(u"compilé en mode release\r\net que"_qs));
}

// An unknown tag is reported by an exception, whereas malformed XML or a wrong kind makes FromFile
// return false. Entier is no type tag here; Integer is.
TEST_F(LectureFichier, UneBaliseInconnueRemonte) {
  const QString chemin = Ecrire(R"(<Options><Entier nom="debug" val="1"/></Options>)");
  TWrapperEssai w;
  // Caught by hand because the message is compared too; FAIL covers the case where nothing is
  // raised.
  try {
    w.FromFile(chemin);
    FAIL() << "aucune exception";
  } catch (const EExceptionSauvegardeurXML& e) {
    EXPECT_EQ(e.Message(), u"Tag de type inconnu : Entier");
  }
}

TEST_F(LectureFichier, QueDesFichiersReguliersDeTailleBornee) {
  // At the options' own name: a FIFO, a link (to a device or to an option
  // file), a sparse giant. None is read (nor waited on, nor loaded whole)
  // and none is removed; a link the caller names itself is followed.
  test::TRacinesTemporaires racines;
  // The folder may be remembered from an earlier test, so it is forgotten once the temporary roots
  // are in place and before FichierSauvegarde is asked.
  TOptionsWrapper::OublierDossierSauvegarde();
  const QByteArray uneOption =
      R"(<Options><Proprietes nom="trace"><Boolean nom="actif" val="-1"/></Proprietes></Options>)";
  // Lies outside the save folder, so the same valid file can serve as the target of a link in two
  // places below.
  const QString valide = Ecrire(uneOption);
  const QString fichier = TWrapperEssai().FichierSauvegarde();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(fichier).absolutePath()));
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
  };
  const std::vector<Cas> cas = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(fichier).constData(), 0600), 0); }},
      {"lien vers /dev/zero", [&] { ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, fichier)); }},
      {"lien vers des options", [&] { ASSERT_TRUE(QFile::link(valide, fichier)); }},
      {"creux de 1 Gio",
       [&] {
         QFile f(fichier);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         // Gives the file a nominal size of 1,073,741,824 bytes without writing any content.
         ASSERT_TRUE(f.resize(qint64{1} << 30));
         // Private rights, so that the refusal comes from the size and not from the rule about
         // files that others may write.
         f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.preparer();
    TWrapperEssai w;
    const int64_t pic = test::PicMemoire([&] { EXPECT_FALSE(w.FromFile()); });
    if (test::MesureMemoireDisponible()) {
      // 8 MiB, or 8,388,608 bytes, far below the file's nominal size: loading it whole would go
      // over the bound at once.
      EXPECT_LT(pic, int64_t{8} << 20);
    }
    EXPECT_FALSE(w.options.trace.actif);
    // exists follows a link and reports on its target, so isSymLink is asked first to recognise
    // the link itself.
    EXPECT_TRUE(QFileInfo(fichier).isSymLink() || QFileInfo::exists(fichier));
    // Removes the link and not its target. It has to succeed, because the next case creates its
    // own entry under the same name.
    ASSERT_TRUE(QFile::remove(fichier));
  }
  ASSERT_TRUE(QFile::link(valide, fichier));
  TWrapperEssai w;
  EXPECT_TRUE(w.FromFile(fichier));
  EXPECT_TRUE(w.options.trace.actif);
  // The remembered folder lies under roots that disappear with this test.
  TOptionsWrapper::OublierDossierSauvegarde();
}

// Saves a changed record and reads it back through a second wrapper. The text holds characters
// that XML must escape, and 45000.75 has an exact binary form, so the date can be compared for
// strict equality.
TEST(TOptionsWrapper, EnregistrementPuisRelecture) {
  test::TRacinesTemporaires racines;
  TOptionsWrapper::OublierDossierSauvegarde();
  TLigneDeCommande::RemplacerParametres(QStringList{u"essai"_qs, u"-options"_qs});
  TWrapperEssai w;
  EXPECT_TRUE(w.FichierSauvegarde().startsWith(racines.Racine()));
  EXPECT_TRUE(w.FichierSauvegarde().endsWith(u"/Options Essai.xml"_qs));
  w.options.trace.cache.taille = 77;
  w.options.Couleurs = TCouleurs{TCouleur::Vert};
  w.options.Nom = u"a < b & \"c\""_qs;
  w.options.Taux = 45000.75;
  // Has to follow the assignments above, since it loads the tree from the record as it stands at
  // this call.
  w.Initialiser();
  ASSERT_TRUE(w.ToFile());

  QFile f(w.FichierSauvegarde());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TDocumentDom doc;
  // The bytes are parsed independently of the wrapper, to show that the file is well-formed XML
  // with the expected root.
  ASSERT_TRUE(TDocumentDom::ChargerOctets(f.readAll(), doc));
  EXPECT_EQ(doc.documentElement().nodeName(), u"Options");

  // Starts from the defaults, so each changed value below must have come from the file.
  TWrapperEssai relu;
  ASSERT_TRUE(relu.FromFile());
  EXPECT_EQ(relu.options.trace.cache.taille, 77);
  EXPECT_TRUE(relu.options.Couleurs.Contient(TCouleur::Vert));
  // Rouge belongs to the default set: its absence shows that reading replaces a set and does not
  // add to it.
  EXPECT_FALSE(relu.options.Couleurs.Contient(TCouleur::Rouge));
  EXPECT_EQ(relu.options.Nom, w.options.Nom);
  EXPECT_EQ(relu.options.Taux, 45000.75);
  // Deleted through one wrapper and checked through the other, as both derive the same path from
  // the options' name.
  relu.DeleteFile();
  EXPECT_FALSE(QFile::exists(w.FichierSauvegarde()));
  TLigneDeCommande::RemplacerParametres(std::nullopt);
  TOptionsWrapper::OublierDossierSauvegarde();
}

TEST(TOptionsWrapper, EchecDEnregistrementSignale) {
  test::TRacinesTemporaires racines;
  TOptionsWrapper::OublierDossierSauvegarde();
  TWrapperEssai w;
  w.Initialiser();
  // The folder cannot be made: a file stands where it should be.
  const QString dossier = QFileInfo(w.FichierSauvegarde()).absolutePath();
  // Makes the parent alone, leaving the folder's own name free for a plain file. An obstacle of
  // this kind also stops a privileged user, whom missing rights would not.
  QDir().mkpath(QFileInfo(dossier).absolutePath());
  QFile bouchon(dossier);
  ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
  bouchon.close();
  // The failure comes back as a result and not as an exception.
  EXPECT_FALSE(w.ToFile());
  TOptionsWrapper::OublierDossierSauvegarde();
}

// Writes into a node of an existing document and reads it back without a file. The node is called
// Serveur, so neither direction depends on the name Options used in files.
TEST(TOptionsWrapper, NoeudsXml) {
  TWrapperEssai source;
  source.options.Delai = 12;
  source.Initialiser();
  TDocumentDom doc = TDocumentDom::Creer();
  const TNoeudDom racine = doc.appendChild(doc.createElement(u"Serveur"_qs));
  source.ToXmlNode(racine);

  TWrapperEssai cible;
  // Neither the default nor the source's value, so the 12 found afterwards can only come from the
  // node.
  cible.options.Delai = 5;
  cible.FromXMLNode(racine);
  EXPECT_EQ(cible.options.Delai, 12);
  // Initialiser was never called on cible: reading from a node builds the tree as well as filling
  // the record.
  EXPECT_EQ(cible.GetNbOptions(), 10);
}

}  // namespace
}  // namespace orvane
