#include "printing/cibles/cible_rapport_generation_pdf.h"

#include "testing/ecrans/rapport_essai.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::Encre;
using test::Executer;
using test::ExpectMemeDocumentPDF;
using test::TaillesPages;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;
using test::TSourceEssai;

// A report whose current target writes PDF, its pages kept.
class TRapportPDF : public TRapportEssai {
 public:
  TRapportPDF() {
    CiblePDF = Creer<TCibleRapportGenerationPDF>(this);
    ListeCibles().AjouterCible(CiblePDF, impCiblePDF);
    SetCibleRapport(CiblePDF, impCiblePDF);
  }

  // The PDF of the document (the whole report without one), in the folder.
  QString Ecrire(const QTemporaryDir& dossier, const TDocument* document = nullptr) {
    GenererPages();
    ValiderGenerationPage();
    CiblePDF->InitialiserExport(false);
    QByteArray pdf;
    EXPECT_TRUE(CiblePDF->GenererDocument(document ? document : &CiblePDF->Documents().DocumentUnique(), &pdf, false));
    CiblePDF->LibererExport();
    const QString chemin = dossier.filePath(u"rapport%1.pdf"_qs.arg(++FNumero));
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(pdf);
    return chemin;
  }

  TOptionsCiblePDF& OptionsPDF() { return CiblePDF->GetOptionsPDF(); }

  TCibleRapportGenerationPDF* CiblePDF;

 private:
  int FNumero = 0;
};

bool Proche(const QSize& a, const QSize& b) {
  return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}

TEST(GenerationPDF, TaillesDesPagesSelonLeFormat) {
  const int ecran = TConvertisseurUnitesImp::PixelsPerInchScreen().width();
  struct Cas {
    const char* nom;
    TypeFormatDocument format;
    TPrinterOrientation orientation;
    QSize points;
  };
  const QSize perso(1024 * 72 / ecran, 768 * 72 / ecran);
  const std::vector<Cas> cas = {
      {"A4 portrait", impA4, poPortrait, {595, 842}},
      {"A4 paysage", impA4, poLandscape, {842, 595}},
      {"A5 portrait", impA5, poPortrait, {420, 595}},
      {"A3 paysage", impA3, poLandscape, {1191, 842}},
      {"personnalise portrait", impPersonnalise, poPortrait, perso},
      {"personnalise paysage", impPersonnalise, poLandscape, perso},
  };
  QTemporaryDir dossier;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportPDF rapport;
    rapport.OptionsPDF().RenduImage().SetFormatDocument(c.format);
    auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
    imprimable->OrientationPropre = c.orientation;
    const std::vector<QSize> tailles = TaillesPages(rapport.Ecrire(dossier));
    ASSERT_EQ(tailles.size(), 1u);
    EXPECT_TRUE(Proche(tailles[0], c.points)) << tailles[0].width() << " x " << tailles[0].height();
  }
}

// The header, the footer and the page numbers of a two-document report,
// on the PDF's pages rendered back and in the text the PDF keeps.
TEST(GenerationPDF, EntetePiedEtNumerosParDocument) {
  QTemporaryDir dossier;
  TRapportPDF rapport;
  TOptionsRapport& options = rapport.Options();
  options.SetAvecPage(true);
  options.SetAvecNomEtab(true);
  options.SetEnteteGauche(u"Lycee Victor Hugo"_qs);
  options.SetAvecCopyright(true);
  options.SetAvecPied(true);
  options.Pied() = QStringList{u"Premiere ligne du pied"_qs, u"Seconde ligne du pied"_qs};
  options.MargePiedPage() = TMargeVerticale(0.3);
  rapport.AjouterSourceImprimable(Creer<TSourceEssai>(1));
  rapport.AjouterSourceImprimable(Creer<TSourceEssai>(2));
  auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
  imprimable->PartiesParSource = [](int source) {
    return std::vector<TPartieEssai>(source == 1 ? 2 : 1, {{4000, 5000}});
  };
  imprimable->RectNumero = {3000, 1000, 4500, 1200};
  const QString chemin = rapport.Ecrire(dossier);
  ASSERT_EQ(TaillesPages(chemin).size(), 3u);
  // At 60 pixels per inch: 600-pixel page units over 10.
  Executer(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, chemin, dossier.filePath(u"page"_qs)});
  const int32_t haut = rapport.OriginePage().y() / 10;
  const int32_t bas = (rapport.OriginePage().y() + rapport.TaillePage().height()) / 10;
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const QImage image(dossier.filePath(u"page-%1.png"_qs.arg(page)));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(Encre(image, QRect(0, 0, 100, haut)));                    // establishment
    EXPECT_TRUE(Encre(image, QRect(image.width() - 100, 0, 100, haut)));  // page number
    EXPECT_TRUE(Encre(image, QRect(0, bas, 200, image.height() - bas)));  // footer lines and mark
    // The reserved number: not on the single page of the second document.
    EXPECT_EQ(Encre(image, QRect(300, 100, 150, 20)), page < 3);
    EXPECT_FALSE(Encre(image, QRect(100, haut + 520, 300, bas - haut - 530)));
  }
  const QString texte = Executer(u"pdftotext"_qs, {chemin, u"-"_qs});
  EXPECT_EQ(texte.count(u"Lycee Victor Hugo"_qs), 3) << texte.toStdString();
  EXPECT_EQ(texte.count(u"Premiere ligne du pied"_qs), 3) << texte.toStdString();
  EXPECT_TRUE(Executer(u"qpdf"_qs, {u"--check"_qs, chemin}).contains(u"No syntax or stream encoding errors"_qs));
  const QString info = Executer(u"pdfinfo"_qs, {chemin});
  EXPECT_TRUE(info.contains(QRegularExpression(u"Producer: +Orvane"_qs))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(u"Author: +Orvane"_qs))) << info.toStdString();
}

TEST(GenerationPDF, TexteDroitDeLEntete) {
  struct Cas {
    QString date, page, base, attendu;
  };
  const std::vector<Cas> cas = {
      {u"16/12/2026 10:15"_qs, u"Page 3"_qs, QString(), u"16/12/2026 10:15 - Page 3"_qs},
      {u"16/12/2026 10:15"_qs, u"Page 3"_qs, u"Base"_qs, u"16/12/2026 10:15 - Page 3 - Base"_qs},
      {QString(), u"Page 3"_qs, u"Base"_qs, u"Page 3 - Base"_qs},
      {u"16/12/2026 10:15"_qs, QString(), u"Base"_qs, u"16/12/2026 10:15 - Base"_qs},
      {QString(), QString(), u"Base"_qs, u"Base"_qs},
      {QString(), QString(), QString(), QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(TRapport::TexteDroitEntete(c.date, c.page, c.base), c.attendu);
}

TEST(GenerationPDF, ProtectionSelonLesOptions) {
  struct Cas {
    const char* nom;
    bool modifiable, imprimable, autorise;
    bool chiffre, impression;
  };
  const std::vector<Cas> cas = {
      {"par defaut", false, true, true, true, true},
      {"non imprimable", false, false, true, true, false},
      {"impression interdite par la cible, meme modifiable", true, true, false, true, false},
      {"modifiable", true, true, true, false, true},
  };
  QTemporaryDir dossier;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportPDF rapport;
    rapport.OptionsPDF().SetPDFModifiable(c.modifiable);
    rapport.OptionsPDF().SetPDFImprimable(c.imprimable);
    rapport.OptionsPDF().SetAutorisePDFImprimable(c.autorise);
    Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
    const QString chemin = rapport.Ecrire(dossier);
    const QString chiffrement = Executer(u"qpdf"_qs, {u"--show-encryption"_qs, chemin});
    if (!c.chiffre) {
      EXPECT_TRUE(chiffrement.contains(u"File is not encrypted"_qs)) << chiffrement.toStdString();
      continue;
    }
    EXPECT_TRUE(chiffrement.contains(u"R = 6"_qs)) << chiffrement.toStdString();
    const QString impression = c.impression ? u"allowed"_qs : u"not allowed"_qs;
    EXPECT_TRUE(chiffrement.contains(u"print high resolution: "_qs + impression + u'\n')) << chiffrement.toStdString();
    EXPECT_TRUE(chiffrement.contains(u"extract for accessibility: allowed"_qs));
    for (const QString& refus : {u"extract for any purpose"_qs, u"modify document assembly"_qs, u"modify forms"_qs,
                                 u"modify annotations"_qs, u"modify other"_qs})
      EXPECT_TRUE(chiffrement.contains(refus + u": not allowed"_qs)) << refus.toStdString();
    EXPECT_TRUE(Executer(u"qpdf"_qs, {u"--check"_qs, chemin}).contains(u"No syntax or stream encoding errors"_qs));
  }
}

TEST(GenerationPDF, MotDePasseUtilisateur) {
  QTemporaryDir dossier;
  TRapportPDF rapport;
  rapport.OptionsPDF().SetPDFProtegeParMdp(true);
  rapport.OptionsPDF().SetPDFMotDePasse(u"sésame ouvre-toi"_qs);
  Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
  const QString chemin = rapport.Ecrire(dossier);
  EXPECT_TRUE(TaillesPages(chemin).empty());
  EXPECT_EQ(TaillesPages(chemin, u"sésame ouvre-toi"_qs).size(), 1u);
  EXPECT_TRUE(Executer(u"qpdf"_qs, {u"--password=sésame ouvre-toi"_qs, u"--check"_qs, chemin})
                  .contains(u"No syntax or stream encoding errors"_qs));
}

TEST(GenerationPDF, DocumentSansPageEtLancer) {
  TRapportPDF rapport;
  rapport.CiblePDF->InitialiserExport(false);
  QByteArray pdf = "avant";
  EXPECT_FALSE(rapport.CiblePDF->GenererDocument(&rapport.CiblePDF->Documents().DocumentUnique(), &pdf, false));
  EXPECT_FALSE(rapport.CiblePDF->GenererDocument(nullptr, &pdf, false));
  EXPECT_EQ(pdf, QByteArray("avant"));
  try {
    rapport.CiblePDF->Lancer();
    ADD_FAILURE() << "aucune exception";
  } catch (const EExceptionImpression& e) {
    EXPECT_EQ(e.Message(), u"TCibleRapportGenerationPDF ne gère pas Lancer"_qs);
  }
}

TEST(GenerationPDF, MotDePasseProprietaire) {
  const QString alphabet = u"23456789ABCDEFGHJKMNPQRSTUVWXYZ"_qs;
  QSet<QString> tires;
  for (int i = 0; i < 50; ++i) {
    const QString motDePasse = TPDFOrvane::MotDePasseProprietaireAleatoire();
    ASSERT_EQ(motDePasse.size(), 10);
    for (const QChar c : motDePasse) EXPECT_TRUE(alphabet.contains(c)) << motDePasse.toStdString();
    tires.insert(motDePasse);
  }
  EXPECT_EQ(tires.size(), 50);
}

// The protection of one document's PDF stream: the PDF target's own for
// a PDF output, the archives' otherwise.
TEST(GenerationPDF, FluxDUnDocumentProtegeSelonLUsage) {
  struct Cas {
    const char* nom;
    TypeCibleRapport type;
    bool archivage;
    bool chiffre;
  };
  const std::vector<Cas> cas = {
      {"sortie PDF modifiable", impCiblePDF, false, false},
      {"archive de la meme sortie", impCiblePDF, true, true},
      {"autre sortie", impCibleImprimante, false, true},
  };
  QTemporaryDir dossier;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportPDF rapport;
    rapport.OptionsPDF().SetPDFModifiable(true);
    rapport.SetCibleRapport(rapport.CiblePDF, c.type);
    Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    const QByteArray pdf =
        rapport.GenererStreamPDFDocument(&rapport.CiblePDF->Documents().DocumentUnique(), c.archivage);
    const QString chemin = dossier.filePath(u"flux.pdf"_qs);
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(pdf);
    fichier.close();
    const QString chiffrement = Executer(u"qpdf"_qs, {u"--show-encryption"_qs, chemin});
    EXPECT_EQ(!chiffrement.contains(u"File is not encrypted"_qs), c.chiffre) << chiffrement.toStdString();
    if (c.chiffre) {
      EXPECT_TRUE(chiffrement.contains(u"print high resolution: allowed"_qs));
    }
  }
}

// A report that notes the batches of its archives, of a size chosen.
class TRapportArchives : public TRapportPDF {
 public:
  void ArchiverDocuments(const TypeLotArchives& lot) override {
    Lots.push_back(static_cast<int>(lot.size()));
    for (const auto& [pdf, destinataires] : lot) Tailles.push_back(pdf.size());
  }
  int64_t TailleMaxLotArchives() const override { return Limite; }

  int64_t Limite = 0;
  std::vector<int> Lots;
  std::vector<qsizetype> Tailles;
};

TEST(GenerationPDF, LotsDArchivesParTaille) {
  // The size of one document's PDF, all alike.
  qsizetype taille = 0;
  {
    TRapportArchives rapport;
    rapport.AjouterSourceImprimable(Creer<TSourceEssai>(1));
    Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
    rapport.GenererArchives();
    ASSERT_EQ(rapport.Tailles.size(), 1u);
    taille = rapport.Tailles[0];
  }
  struct Cas {
    const char* nom;
    int64_t limite;
    std::vector<int> lots;
  };
  const std::vector<Cas> cas = {
      {"chaque document plus grand que la limite", 0, {1, 1, 1, 1}},
      {"deux documents depassent la limite", taille * 3 / 2, {2, 2}},
      {"tout en un lot", taille * 100, {4}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportArchives rapport;
    rapport.Limite = c.limite;
    for (int n = 1; n <= 4; ++n) rapport.AjouterSourceImprimable(Creer<TSourceEssai>(n));
    Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
    rapport.GenererArchives();
    EXPECT_EQ(rapport.Lots, c.lots);
  }
  TRapportArchives calendrier;
  calendrier.SetCibleRapport(calendrier.CiblePDF, impCibleICAL);
  Creer<TImprimableEssai>(&calendrier, std::vector<TPartieEssai>{{{100, 100}}});
  calendrier.GenererArchives();
  EXPECT_TRUE(calendrier.Lots.empty());
  EXPECT_EQ(calendrier.NumeroDernierePage(), 0);
}

// Reports of several shapes written both ways, protected: whole after the
// generation, and page by page as the generation makes them. The PDFs have
// the same pages (sizes, pixels, text); the pages written as they came no
// longer hold their picture, the others (the last two, a reserved page
// number and what follows it) do.
TEST(GenerationPDF, AuFilLeMemeDocument) {
  struct Cas {
    const char* nom;
    std::function<void(TRapportPDF&)> preparer;
    // Pages whose picture is freed once the PDF is written, from page 1;
    // -1: all but the last two.
    int liberees;
  };
  const TPartieEssai bloc{{2000, 3000}};
  const auto imprimable = [](TRapportPDF& rapport, std::vector<TPartieEssai> parties) {
    return Creer<TImprimableEssai>(&rapport, std::move(parties));
  };
  const std::vector<Cas> cas = {
      {"entete, pied et numero dans l'entete",
       [&](TRapportPDF& r) {
         r.Options().SetAvecPage(true);
         r.Options().SetAvecNomEtab(true);
         r.Options().SetEnteteGauche(u"Lycee Victor Hugo"_qs);
         r.Options().SetAvecPied(true);
         r.Options().Pied() = QStringList{u"Ligne du pied"_qs};
         imprimable(r, std::vector<TPartieEssai>(20, bloc));
       },
       -1},
      {"page blanche reprise, puis paysage",
       [&](TRapportPDF& r) {
         imprimable(r, std::vector<TPartieEssai>(6, bloc));
         imprimable(r, {{{2000, 3000}, impBlocTailleFixe, false}});
         auto* paysage = imprimable(r, std::vector<TPartieEssai>(6, bloc));
         paysage->OrientationPropre = poLandscape;
       },
       -1},
      {"numero reserve des la troisieme page",
       [&](TRapportPDF& r) {
         auto* i = imprimable(r, std::vector<TPartieEssai>(20, bloc));
         i->AvantDessin = [&r, i](int) {
           if (r.NumeroDernierePage() >= 3) i->RectNumero = {100, 100, 800, 200};
         };
       },
       2},
      {"deux sources en documents",
       [&](TRapportPDF& r) {
         r.AjouterSourceImprimable(Creer<TSourceEssai>(1));
         r.AjouterSourceImprimable(Creer<TSourceEssai>(2));
         imprimable(r, std::vector<TPartieEssai>(5, bloc));
       },
       -1},
      // The second printable's page stays blank and is taken back: the
      // third one draws on the page before it again.
      {"retour sur la page d'avant une page reprise",
       [&](TRapportPDF& r) {
         r.AjouterSourceImprimable(Creer<TSourceEssai>(1));
         imprimable(r, std::vector<TPartieEssai>(7, bloc));
         imprimable(r, {{{4000, 5000}, impBlocTailleFixe, false}});
         imprimable(r, {bloc});
         imprimable(r, std::vector<TPartieEssai>(8, bloc));
       },
       -1},
  };
  QTemporaryDir dossier;
  int numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportPDF entier;
    c.preparer(entier);
    const QString cheminEntier = entier.Ecrire(dossier);
    const int pages = entier.NumeroDernierePage();
    entier.LibererPages();
    TRapportPDF auFil;
    c.preparer(auFil);
    auFil.CiblePDF->InitialiserExport(false);
    QByteArray pdf;
    ASSERT_TRUE(auFil.CiblePDF->GenererRapportAuFil(&pdf, false));
    const QString cheminAuFil = dossier.filePath(u"au_fil%1.pdf"_qs.arg(++numero));
    QFile fichier(cheminAuFil);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(pdf);
    fichier.close();

    ASSERT_EQ(auFil.NumeroDernierePage(), pages);
    ASSERT_GE(pages, 4);
    const int liberees = c.liberees < 0 ? pages - 2 : c.liberees;
    for (int page = 1; page <= pages; ++page)
      EXPECT_EQ(auFil.GetPageApercu(page)->Image().EstVide(), page <= liberees) << page;
    EXPECT_TRUE(Executer(u"qpdf"_qs, {u"--show-encryption"_qs, cheminAuFil}).contains(u"R = 6"_qs));
    ExpectMemeDocumentPDF(cheminEntier, cheminAuFil);
  }
}

// Written as it is made, a report holds the drawings of its last two pages
// only, however many pages it has: what it keeps does not grow with them.
TEST(GenerationPDF, AuFilSansCroissanceDesPagesGardees) {
  struct Gardees {
    int pages = 0;
    int dessins = 0;
    size_t commandes = 0;
  };
  const auto gardees = [](int parties) {
    TRapportPDF rapport;
    Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>(static_cast<size_t>(parties), {{2000, 3000}}));
    rapport.CiblePDF->InitialiserExport(false);
    QByteArray pdf;
    EXPECT_TRUE(rapport.CiblePDF->GenererRapportAuFil(&pdf, false));
    Gardees g;
    g.pages = rapport.NumeroDernierePage();
    for (int page = 1; page <= g.pages; ++page) {
      const TEnregistrementPage& dessin = rapport.GetPageApercu(page)->Image();
      g.dessins += dessin.EstVide() ? 0 : 1;
      g.commandes += dessin.NombreCommandes();
    }
    return g;
  };
  // Four blocks a page: full pages only.
  const Gardees courte = gardees(12);
  const Gardees longue = gardees(80);
  EXPECT_EQ(courte.pages, 3);
  EXPECT_EQ(longue.pages, 20);
  EXPECT_EQ(courte.dessins, 2);
  EXPECT_EQ(longue.dessins, 2);
  EXPECT_EQ(longue.commandes, courte.commandes);
}

// A generation that fails writes nothing and leaves the target ready for a
// whole write.
TEST(GenerationPDF, AuFilSansContenu) {
  TRapportPDF rapport;
  Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}, impBlocTailleFixe, false}});
  rapport.CiblePDF->InitialiserExport(false);
  QByteArray pdf = "avant";
  EXPECT_THROW(rapport.CiblePDF->GenererRapportAuFil(&pdf, false), EExceptionImpressionAucuneDonnee);
  EXPECT_EQ(pdf, QByteArray("avant"));
  EXPECT_EQ(rapport.NumeroDernierePage(), 0);
}

}  // namespace
}  // namespace orvane::impression
