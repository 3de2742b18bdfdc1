#include "ui/html/visionneuse_html.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/html/debogueurs_html.h"
#include "application/parametres/options_orvane.h"
#include "platform/systeme/lancement_processus.h"
#include "testing/ecrans/visionneuse_html_essai.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QWheelEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace orvane {
namespace {

using test::CentreNoeud;
using test::CliquerVisionneuse;
using test::NoeudVisionneuse;

TEST(VisionneuseHtml, ImagesDuCacheParResourceid) {
  struct Cas {
    const char* nom;
    QString html;
    bool avecCache;
    QString attendu;
  };
  const Cas cas[] = {
      {"guillemets doubles", u"a <img  resourceid=\"CocheVerte\"/> b"_qs, true,
       u"a <img  src=\"resourceid:CocheVerte\"/> b"_qs},
      {"guillemets simples, casse", u"<IMG title=\"t\" ResourceId='Logo'>"_qs, true,
       u"<IMG title=\"t\" src=\"resourceid:Logo\">"_qs},
      {"valeur nue, source écartée", u"<img src=\"file:///etc/x.png\" resourceid=Logo>"_qs, true,
       u"<img  src=\"resourceid:Logo\">"_qs},
      {"sans cache", u"a <img resourceid=\"CocheVerte\"/> b <img resourceid=\"Logo\">"_qs, false, u"a X b X"_qs},
      {"image sans resourceid", u"<img src=\"http://exemple/x.png\" alt=\"y\">"_qs, true, u"<img  alt=\"y\">"_qs},
      {"texte sans image", u"<p>resourceid=\"x\"</p>"_qs, false, u"<p>resourceid=\"x\"</p>"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(TOvHTMLViewer::PreparerImagesCache(c.html, c.avecCache), c.attendu) << c.nom;
}

// The cache names of the pictures in the viewer's document, and the
// pictures they show.
QStringList ImagesDuDocument(const THtmlDocument* document) {
  QStringList noms;
  for (const THtmlContent* n : document->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {hiImg}) && static_cast<const THtmlInLine*>(n)->Image())
      noms.append(static_cast<const THtmlInLine*>(n)->ResourceId());
  return noms;
}

TEST(VisionneuseHtml, LeCacheEnregistreDonneLImage) {
  TOvHTMLViewer sansCache;
  sansCache.SetTexteHTML(u"a <img resourceid=\"CocheVerte\"/> b"_qs);
  EXPECT_EQ(sansCache.Texte(), u"a X b"_qs);

  const IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, cache);
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  } retrait;
  TOvHTMLViewer v;
  v.SetTexteHTML(cache->HTMLImage(u"CocheVerte"_qs, QMargins(), QString(), QString()));
  ASSERT_EQ(ImagesDuDocument(v.Document()), QStringList{u"CocheVerte"_qs});
  // The picture laid out is the cached one.
  const THtmlContent* image = v.Document()->FlatChildNodes().front();
  for (const THtmlContent* n : v.Document()->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {hiImg})) image = n;
  ASSERT_TRUE(static_cast<const THtmlInLine*>(image)->Image());
  EXPECT_EQ(static_cast<const THtmlInLine*>(image)->Image()->Image(), cache->Image(u"CocheVerte"_qs)->Image());

  // Drawn: the viewer's pixels hold the picture's own opaque colour, which
  // the viewer without cache never shows.
  const QImage cachee = cache->Image(u"CocheVerte"_qs)->Image().convertToFormat(QImage::Format_ARGB32);
  QRgb couleur = 0;
  for (int y = 0; y < cachee.height() && !couleur; ++y)
    for (int x = 0; x < cachee.width() && !couleur; ++x)
      if (qAlpha(cachee.pixel(x, y)) == 255) couleur = cachee.pixel(x, y);
  ASSERT_NE(couleur, 0u);
  const auto pixelsDeCouleur = [couleur](TOvHTMLViewer& viewer) {
    viewer.resize(120, 80);
    const QImage rendu = viewer.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < rendu.height(); ++y)
      for (int x = 0; x < rendu.width(); ++x) n += rendu.pixel(x, y) == couleur;
    return n;
  };
  EXPECT_GT(pixelsDeCouleur(v), 0);
  EXPECT_EQ(pixelsDeCouleur(sansCache), 0);
}

TEST(VisionneuseHtml, RienNEstChargeDuDehors) {
  // A real picture and style sheet on disk: a viewer that followed outside
  // addresses would lay them out.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QImage rouge(16, 16, QImage::Format_RGB32);
  rouge.fill(Qt::red);
  const QString image = dossier.filePath(u"x.png"_qs);
  ASSERT_TRUE(rouge.save(image));
  const QUrl url = QUrl::fromLocalFile(image);
  const QString feuille = dossier.filePath(u"style.css"_qs);
  {
    QFile f(feuille);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("p { color: #ff0000; }");
  }
  TOvHTMLViewer v;
  v.resize(300, 200);
  EXPECT_TRUE(
      v.LoadHTMLString(u"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%3\"/></head>"
                       "<body background=\"%1\"><p>texte</p><img src=\"%1\"/><img src=\"%2\"/><a href=\"%1\">lien</a>"
                       "<table background=\"%1\"><tr><td>x</td></tr></table></body></html>"_qs.arg(
                           url.toString(), u"http://127.0.0.1:9/x.png"_qs, QUrl::fromLocalFile(feuille).toString())));
  v.show();
  QCoreApplication::processEvents();
  // No picture was read, and the style sheet was not applied: no red pixel.
  EXPECT_EQ(ImagesDuDocument(v.Document()), QStringList());
  const QImage rendu = v.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int rouges = 0;
  for (int y = 0; y < rendu.height(); ++y)
    for (int x = 0; x < rendu.width(); ++x) rouges += (rendu.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_EQ(rouges, 0);
  EXPECT_FALSE(v.LoadHTMLString(QString()));
}

TEST(VisionneuseHtml, SetMaxSizeBorneLaTaille) {
  const QString court = u"<p>Court</p>"_qs;
  const QString long_ = u"<p>"_qs + QString(u"mot "_qs).repeated(200) + u"</p>"_qs;
  TOvHTMLViewer v;
  // Without a maximum size, a load leaves the size alone.
  v.resize(123, 45);
  v.LoadHTMLString(long_);
  EXPECT_EQ(v.size(), QSize(123, 45));
  // Width bounded, height unbounded: the whole document at that width
  // less the scroll bar's room.
  const int barre = v.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &v);
  v.SetMaxSize(200, 65535);
  v.LoadHTMLString(long_);
  EXPECT_LE(v.width(), 200);
  EXPECT_GT(v.width(), 150);
  EXPECT_EQ(v.height(), static_cast<int>(std::ceil(v.TailleDocument(v.width() - barre).height())));
  EXPECT_GT(v.height(), 100);
  EXPECT_EQ(v.sizeHint(), v.size());
  // Height bounded.
  v.SetMaxSize(200, 30);
  EXPECT_LE(v.width(), 200);
  EXPECT_EQ(v.height(), 30);
  // No bound at all: the document's own width.
  v.SetMaxSize(0, 0);
  v.LoadHTMLString(court);
  EXPECT_LT(v.width(), 200);
  EXPECT_GT(v.width(), 0);
  v.LoadHTMLString(long_);
  EXPECT_GT(v.width(), 200);
}

TEST(VisionneuseHtml, HabillableEtContourDeDiagnostic) {
  TOvHTMLViewer v;
  IPtr<ISkinnable> habillable;
  EXPECT_TRUE(Supports(static_cast<ISkinnable*>(&v), habillable));
  v.resize(160, 60);
  v.setStyleSheet(u"background: white;"_qs);
  v.LoadHTMLString(QString());
  const auto gris = [](const QImage& image) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, 0).red() < 200) ++n;
    return n;
  };
  const int sans = gris(v.viewport()->grab().toImage());
  v.SetContourDebug(kContourLimites);
  const int avec = gris(v.viewport()->grab().toImage());
  EXPECT_GT(avec, sans + 20) << "the dotted frame along the top";
}

// A long document: many lines at any width.
QString LongDocument() { return u"<p>"_qs + QString(u"mot "_qs).repeated(300) + u"</p>"_qs; }

TEST(VisionneuseHtml, TailleAuDocumentSelonLesBornes) {
  struct Cas {
    const char* nom;
    bool long_;
    int32_t largeurMax, hauteurMax;
    bool removeScroll;
    int32_t hauteur;  // -1: the document's height
    bool barre;
  };
  const Cas cas[] = {
      {"court, largeur bornée", false, 300, 0, false, -1, false},
      {"long, hauteur bornée", true, 300, 100, false, 100, true},
      {"long, hauteur assez grande", true, 300, 65535, false, -1, false},
      {"long, sans barre", true, 300, 100, true, 100, false},
      {"court, sans barre", false, 300, 0, true, -1, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TOvHTMLViewer v;
    v.SetRemoveScroll(c.removeScroll);
    v.SetMaxSize(c.largeurMax, c.hauteurMax);
    ASSERT_TRUE(v.LoadHTMLString(c.long_ ? LongDocument() : u"<p>Court</p>"_qs));
    const int barre = c.removeScroll ? 0 : v.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &v);
    const int hauteurDocument = static_cast<int>(std::ceil(v.TailleDocument(v.width() - barre).height()));
    EXPECT_EQ(v.height(), c.hauteur < 0 ? hauteurDocument : c.hauteur);
    EXPECT_LE(v.width(), c.largeurMax);
    if (c.long_) {
      EXPECT_GT(v.width(), c.largeurMax - barre - 40) << "a long text fills the width";
      EXPECT_GT(hauteurDocument, 100);
    } else {
      EXPECT_LT(v.width(), c.largeurMax / 2) << "a short text shrinks the viewer";
      EXPECT_GE(v.width(), barre + 20);
    }
    EXPECT_EQ(v.verticalScrollBarPolicy(), c.barre ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

TEST(VisionneuseHtml, AjoutDefileALaFinEtToucheDeDefilement) {
  TOvHTMLViewer v;
  v.SetMaxSize(300, 100);
  ASSERT_TRUE(v.LoadHTMLString(LongDocument()));
  QScrollBar* barre = v.verticalScrollBar();
  ASSERT_GT(barre->maximum(), 0);
  EXPECT_EQ(barre->value(), 0);
  const auto touche = [&v](int code) {
    QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(&v, &e);
  };
  touche(Qt::Key_End);
  EXPECT_EQ(barre->value(), barre->maximum());
  touche(Qt::Key_Up);
  EXPECT_EQ(barre->value(), barre->maximum() - 10);
  touche(Qt::Key_Home);
  EXPECT_EQ(barre->value(), 0);
  int chargements = 0;
  v.OnDocumentLoaded = [&chargements](TOvHTMLViewer&) { ++chargements; };
  EXPECT_FALSE(v.AppendHTMLString(u"  "_qs));
  ASSERT_TRUE(v.AppendHTMLString(u"<p>fin</p>"_qs));
  EXPECT_TRUE(v.Texte().endsWith(u"fin"_qs));
  // Scrolled to the end 50 ms later.
  for (int i = 0; i < 100 && barre->value() != barre->maximum(); ++i) {
    QThread::msleep(5);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(barre->value(), barre->maximum());
  EXPECT_GT(barre->value(), 0);
  EXPECT_EQ(chargements, 0);
  v.LoadHTMLString(u"<p>x</p>"_qs);
  EXPECT_EQ(chargements, 1);
}

// The clipboard as the tests see it.
class TPressePapiersEssai : public ISourcePressePapiers {
 public:
  QImage Image() const override { return QImage(); }
  QString Texte() const override { return *FTexte; }
  void EcrireTexte(const QString& texte) const override { *FTexte = texte; }

 private:
  std::shared_ptr<QString> FTexte = std::make_shared<QString>();
};

TEST(VisionneuseHtml, SelectionCopieeAvecSautsDeLigne) {
  const auto pressePapiers = std::make_shared<TPressePapiersEssai>();
  TOvClipboard::FixerSource(pressePapiers);
  struct Retour {
    ~Retour() { TOvClipboard::FixerSource(nullptr); }
  } retour;
  const auto ctrl = [](TOvHTMLViewer& v, int code) {
    QKeyEvent e(QEvent::KeyPress, code, Qt::ControlModifier);
    QCoreApplication::sendEvent(&v, &e);
  };
  TOvHTMLViewer v;
  v.resize(300, 200);
  v.LoadHTMLString(u"<p>un <b>deux</b></p><p>trois<br>quatre</p>"_qs);
  ctrl(v, Qt::Key_C);
  EXPECT_EQ(pressePapiers->Texte(), QString()) << "nothing selected, nothing copied";
  ctrl(v, Qt::Key_A);
  EXPECT_EQ(v.GetSelectedText(), u"un deux\r\ntrois\r\nquatre"_qs);
  ctrl(v, Qt::Key_C);
  EXPECT_EQ(pressePapiers->Texte(), u"un deux\r\ntrois\r\nquatre"_qs);

  // The menu's copy item: shown with SelectText, enabled with a selection.
  QAction* copier = v.MenuContextuel()->actions().last();
  ASSERT_EQ(copier->text(), u"Copier la sélection"_qs);
  v.PreparerMenu();
  EXPECT_TRUE(copier->isVisible());
  EXPECT_TRUE(copier->isEnabled());
  v.ClearSelection();
  EXPECT_EQ(v.GetSelectedText(), QString());
  v.PreparerMenu();
  EXPECT_FALSE(copier->isEnabled());

  // Without SelectText nothing is selected.
  v.SetSelectText(false);
  pressePapiers->EcrireTexte(QString());
  ctrl(v, Qt::Key_A);
  ctrl(v, Qt::Key_C);
  EXPECT_EQ(v.GetSelectedText(), QString());
  EXPECT_EQ(pressePapiers->Texte(), QString());
  v.PreparerMenu();
  EXPECT_FALSE(copier->isVisible());
}

TEST(VisionneuseHtml, MenuDeDebugDansLOrdre) {
  TOvHTMLViewer v;
  QStringList libelles;
  for (QAction* a : v.MenuContextuel()->actions()) libelles.append(a->isSeparator() ? u"-"_qs : a->text());
  EXPECT_EQ(libelles, (QStringList{u"Afficher les contours des blocs"_qs, u"Afficher les contours des inlines"_qs,
                                   u"Afficher les parents"_qs, u"Voir debugger"_qs, u"Voir le source"_qs,
                                   u"SaveToFile"_qs, u"Extraire le texte"_qs, u"Navigation automatique"_qs,
                                   u"Recharger"_qs, u"-"_qs, u"Copier la sélection"_qs}));
  int avantMenu = 0;
  v.OnBeforePopup = [&avantMenu](TOvHTMLViewer&) { ++avantMenu; };
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    OptionsLibrairies().debug = debug;
    v.PreparerMenu();
    const QList<QAction*> actions = v.MenuContextuel()->actions();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(actions[i]->isVisible(), debug) << i;
    // No debugger is registered: automatic navigation stays off.
    EXPECT_FALSE(actions[7]->isEnabled());
  }
  OptionsLibrairies().debug = false;
  EXPECT_EQ(avantMenu, 2);
}

TEST(VisionneuseHtml, SourceSauveeEnUtf8SousUnNomUnique) {
  TOvHTMLViewer v;
  v.LoadHTMLString(u"<p>été</p>\n<p>deux</p>"_qs);
  const QString premier = v.SauverSource();
  const QString second = v.SauverSource();
  ASSERT_FALSE(premier.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  struct Nettoyage {
    QStringList fichiers;
    ~Nettoyage() {
      for (const QString& f : fichiers) QFile::remove(f);
    }
  } nettoyage{{premier, second}};
  EXPECT_NE(premier, second);
  for (const QString& chemin : {premier, second}) {
    const QFileInfo info(chemin);
    EXPECT_TRUE(info.fileName().startsWith(u"Html "_qs)) << chemin.toStdString();
    EXPECT_TRUE(info.fileName().endsWith(u".html"_qs));
    EXPECT_FALSE(info.isSymLink());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), u"<p>été</p>\r\n<p>deux</p>\r\n"_qs.toUtf8());
  }
}

TEST(VisionneuseHtml, PasDeZoom) {
  struct Cas {
    double zoom;
    bool plus;
    double attendu;
  };
  const Cas cas[] = {
      {1, false, 0.5}, {0.5, false, 0.25}, {0.25, false, 0.25}, {1, true, 2},  {0.5, true, 1},
      {2, true, 3},    {7, true, 8},       {8, true, 8},        {2, false, 1}, {0.25, true, 0.5},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TOvHTMLViewer::ZoomApresPas(c.zoom, c.plus), c.attendu) << c.zoom << (c.plus ? " +" : " -");
}

TEST(VisionneuseHtml, ZoomALaMoletteAvecCtrl) {
  const auto molette = [](TOvHTMLViewer& v, int delta) {
    const QPointF centre(v.width() / 2.0, v.height() / 2.0);
    QWheelEvent e(centre, v.mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v.viewport(), &e);
  };
  // Too small to zoom, unless debug.
  TOvHTMLViewer petit;
  petit.resize(60, 40);
  petit.LoadHTMLString(u"<p>texte</p>"_qs);
  molette(petit, 120);
  EXPECT_EQ(petit.Zoom(), 1);
  OptionsLibrairies().debug = true;
  molette(petit, 120);
  OptionsLibrairies().debug = false;
  EXPECT_EQ(petit.Zoom(), 2);

  TOvHTMLViewer v;
  v.resize(1200, 600);
  v.LoadHTMLString(u"<p>texte</p>"_qs);
  int zooms = 0;
  v.OnPostZoom = [&zooms](TOvHTMLViewer&) { ++zooms; };
  const double hauteur = v.TailleDocument(1000).height();
  molette(v, -120);
  EXPECT_EQ(v.Zoom(), 0.5);
  EXPECT_EQ(v.IndicateurZoom(), u"X 0.50"_qs);
  molette(v, 120);
  molette(v, 120);
  EXPECT_EQ(v.Zoom(), 2);
  EXPECT_EQ(v.IndicateurZoom(), u"X 2"_qs);
  EXPECT_EQ(zooms, 0) << "the steps are laid out once, 500 ms after the last";
  for (int i = 0; i < 200 && zooms == 0; ++i) {
    QThread::msleep(5);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(zooms, 1);
  EXPECT_EQ(v.IndicateurZoom(), QString());
  EXPECT_GT(v.TailleDocument(1000).height(), hauteur * 1.5);
  // Ctrl+0: back to 1.
  QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::ControlModifier);
  QCoreApplication::sendEvent(&v, &zero);
  EXPECT_EQ(v.Zoom(), 1);
  EXPECT_NEAR(v.TailleDocument(1000).height(), hauteur, 1);
}

TEST(VisionneuseHtml, LienOuvertSousSaFormeSureSaufAnnulation) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString ouvert = dossier.filePath(u"ouvert.txt"_qs);
  const QString ouvreur = dossier.filePath(u"ouvreur.sh"_qs);
  {
    QFile script(ouvreur);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(u"#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"%1\"\n"_qs.arg(ouvert).toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  plateforme::FixerOuvreur(ouvreur.toStdString());
  struct Retour {
    ~Retour() { plateforme::FixerOuvreur(std::string()); }
  } retour;
  struct Cas {
    const char* nom;
    QString lien;
    bool annule;
    bool editable;
  };
  const Cas cas[] = {
      {"annulé", u"https://annule.exemple.fr/"_qs, true, true},
      {"fichier local refusé", u"file:///etc/passwd"_qs, false, true},
      {"autre schéma refusé", u"javascript:alert(1)"_qs, false, true},
      {"non éditable: les liens restent actifs", u"https://inerte.exemple.fr/"_qs, false, false},
      {"hôte nu", u"www.exemple.fr/aide"_qs, false, true},
  };
  QStringList vus;
  for (const Cas& c : cas) {
    TOvHTMLViewer v;
    v.SetEditable(c.editable);
    v.OnBeforeBrowse = [&](TOvHTMLViewer&, const THtmlContent* lien, bool& executer) {
      vus.append(lien->URL);
      executer = !c.annule;
    };
    v.resize(300, 100);
    v.LoadHTMLString(u"<p>avant <a href=\"%1\">lien</a></p>"_qs.arg(c.lien));
    const THtmlContent* texte = NoeudVisionneuse(
        v, [](const THtmlContent* n) { return THtmlDocument::TestInLineType(n, {hiText}) && !n->URL.isEmpty(); });
    ASSERT_TRUE(texte);
    CliquerVisionneuse(v, CentreNoeud(v, texte));
  }
  EXPECT_EQ(vus, (QStringList{u"https://annule.exemple.fr/"_qs, u"file:///etc/passwd"_qs, u"javascript:alert(1)"_qs,
                              u"https://inerte.exemple.fr/"_qs, u"www.exemple.fr/aide"_qs}));
  // Only the last two links reach the opener, the bare host as an http address.
  const auto lignes = [&ouvert] {
    QFile resultat(ouvert);
    if (!resultat.open(QIODevice::ReadOnly)) return QStringList();
    QStringList l = QString::fromUtf8(resultat.readAll()).split(u'\n', Qt::SkipEmptyParts);
    l.sort();
    return l;
  };
  for (int i = 0; i < 100 && lignes().size() < 2; ++i) QThread::msleep(100);
  QThread::msleep(200);
  EXPECT_EQ(lignes(), (QStringList{u"http://www.exemple.fr/aide"_qs, u"https://inerte.exemple.fr/"_qs}));
}

// The tree debugger as the tests see it: a window of its own, freed by
// whoever closes it, that counts its loads.
class TDebogueurEssai : public QWidget, public IHtmlTVDebugger {
 public:
  int32_t QueryInterface(const TGUID& iid, void** objet) override {
    if (iid == IHtmlTVDebugger::IID || iid == IInterface::IID) {
      *objet = static_cast<IHtmlTVDebugger*>(this);
      return S_OK;
    }
    *objet = nullptr;
    return E_NOINTERFACE;
  }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  void SelectContent(const THtmlContent*) override {}
  void LoadTree() override { ++Chargements; }
  QWidget* GetForm() override { return this; }
  int Chargements = 0;
};

class TFabriqueDebogueurEssai : public TObjetInterfacable, public IInstanciateurTVDebugger {
 public:
  TFabriqueDebogueurEssai() : TObjetInterfacable(true) {}
  IPtr<IHtmlTVDebugger> Creer(QWidget* visionneuse) override {
    Visionneuse = visionneuse;
    Dernier = new TDebogueurEssai;
    return IPtr<IHtmlTVDebugger>(Dernier.data());
  }
  QPointer<TDebogueurEssai> Dernier;
  QWidget* Visionneuse = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurTVDebugger>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(VisionneuseHtml, DebogueurOuvertSurLeSourceEtFermeParLui) {
  TOvHTMLViewer v;
  v.LoadHTMLString(u"<p>un <b>deux</b></p>"_qs);
  QAction* voir = v.MenuContextuel()->actions().value(3);
  ASSERT_EQ(voir->text(), u"Voir debugger"_qs);
  voir->trigger();
  EXPECT_EQ(v.Debogueur(), nullptr) << "none registered";

  const IPtr<TFabriqueDebogueurEssai> fabrique = Creer<TFabriqueDebogueurEssai>();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IInstanciateurTVDebugger::IID,
                                                                                 fabrique);
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurTVDebugger::IID); }
  } retrait;
  voir->setChecked(false);
  OptionsLibrairies().debug = true;
  struct Retour {
    ~Retour() { OptionsLibrairies().debug = false; }
  } retour;
  voir->trigger();
  ASSERT_NE(v.Debogueur(), nullptr);
  const QPointer<TDebogueurEssai> debogueur = fabrique->Dernier;
  ASSERT_TRUE(debogueur);
  EXPECT_EQ(fabrique->Visionneuse, &v);
  EXPECT_EQ(debogueur->Chargements, 1);
  EXPECT_TRUE(debogueur->isVisible());
  v.PreparerMenu();
  EXPECT_TRUE(voir->isChecked());
  EXPECT_TRUE(v.MenuContextuel()->actions().value(7)->isEnabled());
  // Its window closed and freed: forgotten, unchecked.
  delete debogueur.data();
  EXPECT_EQ(v.Debogueur(), nullptr);
  v.PreparerMenu();
  EXPECT_FALSE(voir->isChecked());
  // A load closes it too.
  voir->trigger();
  ASSERT_NE(v.Debogueur(), nullptr);
  const QPointer<TDebogueurEssai> second = fabrique->Dernier;
  v.LoadHTMLString(u"<p>x</p>"_qs);
  EXPECT_EQ(v.Debogueur(), nullptr);
  EXPECT_FALSE(second) << "its window freed by the viewer";
}

TEST(VisionneuseHtml, ContoursDesBlocsEtDesInlines) {
  TOvHTMLViewer v;
  v.resize(300, 120);
  v.setStyleSheet(u"background: white;"_qs);
  v.LoadHTMLString(u"<p>un <b>deux</b></p><p>trois</p>"_qs);
  const auto compter = [&v](QRgb couleur) {
    const QImage image = v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (couleur & 0xFFFFFF);
    return n;
  };
  // Blocks in aqua, inlines in lime.
  const QRgb bleu = qRgb(0, 255, 255), vert = qRgb(0, 255, 0);
  EXPECT_EQ(compter(bleu), 0);
  EXPECT_EQ(compter(vert), 0);
  const QList<QAction*> actions = v.MenuContextuel()->actions();
  actions[0]->setChecked(true);
  EXPECT_GT(compter(bleu), 100) << "two block frames";
  actions[0]->setChecked(false);
  actions[1]->setChecked(true);
  EXPECT_EQ(compter(bleu), 0);
  EXPECT_GT(compter(vert), 40) << "three runs framed";
}

TEST(VisionneuseHtml, BulleDuTitreSousLePointeur) {
  TOvHTMLViewer v;
  v.resize(300, 100);
  v.LoadHTMLString(u"<p><span title=\"le titre\">survolé</span></p>"_qs);
  v.show();
  QString vue;
  std::vector<const THtmlContent*> noeuds;
  v.OnHint = [&](TOvHTMLViewer&, const std::vector<const THtmlContent*>& sous, QString& bulle) {
    noeuds = sous;
    vue = bulle;
    bulle = u"changée"_qs;
  };
  const THtmlContent* titre = NoeudVisionneuse(v, [](const THtmlContent* n) { return !n->Title().isEmpty(); });
  ASSERT_TRUE(titre);
  const QPoint point = CentreNoeud(v, titre);
  QHelpEvent aide(QEvent::ToolTip, point, v.viewport()->mapToGlobal(point));
  QCoreApplication::sendEvent(v.viewport(), &aide);
  EXPECT_EQ(vue, u"le titre"_qs);
  EXPECT_NE(std::find(noeuds.begin(), noeuds.end(), titre), noeuds.end()) << "the titled node is listed";
  QHelpEvent ailleurs(QEvent::ToolTip, QPoint(290, 90), v.viewport()->mapToGlobal(QPoint(290, 90)));
  QCoreApplication::sendEvent(v.viewport(), &ailleurs);
  EXPECT_EQ(vue, QString());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

THtmlInLine* SaisieParId(const TOvHTMLViewer& v, const QString& id) {
  return const_cast<THtmlInLine*>(static_cast<const THtmlInLine*>(
      NoeudVisionneuse(v, [&id](const THtmlContent* n) { return !n->EstBloc() && n->Id == id; })));
}

// A move of the pointer without button at a viewport point.
void Survoler(TOvHTMLViewer& v, const QPoint& point) {
  QMouseEvent e(QEvent::MouseMove, point, v.viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(v.viewport(), &e);
}

void Touche(QWidget* cible, int code, Qt::KeyboardModifiers touches = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, code, touches);
  QCoreApplication::sendEvent(cible, &e);
}

TEST(VisionneuseHtml, CasesRadiosEtInterrupteursAuClic) {
  const QString html =
      u"<p><input type=\"radio\" name=\"g\" id=\"r1\" checked> <input type=\"radio\" name=\"g\" id=\"r2\"> "
      "<input type=\"radio\" name=\"h\" id=\"r3\" checked></p>"
      "<p><input type=\"checkbox\" id=\"c\" checked> <input type=\"toggleswitch\" id=\"s\"> "
      "<input type=\"button\" id=\"b\" value=\"Aller\"></p>"_qs;
  const QStringList ids{u"r1"_qs, u"r2"_qs, u"r3"_qs, u"c"_qs, u"s"_qs};
  struct Cas {
    const char* nom;
    QString cible;
    bool accepter;
    bool editable;
    QString etats;  // r1 r2 r3 c s after the click
    int demandes;   // OnCanCheck calls
    bool coche;     // the state OnCanCheck was asked for
    int changements;
    int boutons;
  };
  const Cas cas[] = {
      {"radio: l'autre du même nom décochée", u"r2"_qs, true, true, u"01110"_qs, 1, true, 1, 0},
      {"radio déjà cochée", u"r1"_qs, true, true, u"10110"_qs, 1, true, 1, 0},
      {"case cochée décochée", u"c"_qs, true, true, u"10100"_qs, 1, false, 1, 0},
      {"interrupteur basculé", u"s"_qs, true, true, u"10111"_qs, 1, true, 1, 0},
      {"radio refusée", u"r2"_qs, false, true, u"10110"_qs, 1, true, 0, 0},
      {"case refusée", u"c"_qs, false, true, u"10110"_qs, 1, false, 0, 0},
      {"non éditable", u"r2"_qs, true, false, u"10110"_qs, 0, false, 0, 0},
      {"bouton", u"b"_qs, true, true, u"10110"_qs, 0, false, 0, 1},
      {"bouton non éditable", u"b"_qs, true, false, u"10110"_qs, 0, false, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TOvHTMLViewer v;
    v.resize(400, 200);
    v.SetEditable(c.editable);
    ASSERT_TRUE(v.LoadHTMLString(html));
    int demandes = 0;
    bool coche = false;
    v.OnCanCheck = [&](TOvHTMLViewer&, THtmlInLine* saisie, bool& accepter, bool etat) {
      ++demandes;
      EXPECT_EQ(saisie->Id, c.cible);
      coche = etat;
      accepter = c.accepter;
    };
    QStringList changes;
    v.OnInlineChanged = [&](TOvHTMLViewer&, THtmlInLine* saisie) { changes.append(saisie->Id); };
    int boutons = 0;
    v.OnButtonClick = [&](TOvHTMLViewer&, THtmlInLine* saisie) {
      ++boutons;
      EXPECT_EQ(saisie->Id, u"b"_qs);
    };
    THtmlInLine* cible = SaisieParId(v, c.cible);
    ASSERT_TRUE(cible);
    ASSERT_FALSE(cible->Rects.empty());
    CliquerVisionneuse(v, CentreNoeud(v, cible));
    QString etats;
    for (const QString& id : ids) etats += SaisieParId(v, id)->Checked() ? u'1' : u'0';
    EXPECT_EQ(etats, c.etats);
    EXPECT_EQ(demandes, c.demandes);
    if (demandes) {
      EXPECT_EQ(coche, c.coche);
    }
    EXPECT_EQ(changes.size(), c.changements);
    EXPECT_EQ(boutons, c.boutons);
    EXPECT_FALSE(cible->Down()) << "released";
  }
}

TEST(VisionneuseHtml, EditionEnPlaceFinieParEchapSousOnCanEdit) {
  const QString html =
      u"<p><input type=\"text\" id=\"t\" value=\"avant\" size=\"20\"></p><p><textarea id=\"z\" cols=\"20\" "
      "rows=\"3\">ligne</textarea></p>"_qs;
  struct Cas {
    const char* nom;
    QString id;
    TypePrepareEdit preparation;
    QString frappe;
    int touche;
    bool accepter;
    QString propose;  // the text OnCanEdit is asked about
    QString attendu;
    int demandes;  // OnCanEdit calls
    int changements;
  };
  const Cas cas[] = {
      {"texte, curseur à la fin, Échap garde la frappe", u"t"_qs, peSelectEnd, u"neuf"_qs, Qt::Key_Escape, true,
       u"avantneuf"_qs, u"avantneuf"_qs, 1, 1},
      {"texte, tout sélectionné, Entrée", u"t"_qs, peSelectAll, u"neuf"_qs, Qt::Key_Return, true, u"neuf"_qs,
       u"neuf"_qs, 1, 1},
      {"texte, vidé", u"t"_qs, peEraseAll, u"neuf"_qs, Qt::Key_Escape, true, u"neuf"_qs, u"neuf"_qs, 1, 1},
      {"texte refusé par OnCanEdit", u"t"_qs, peSelectEnd, u"neuf"_qs, Qt::Key_Escape, false, u"avantneuf"_qs,
       u"avant"_qs, 1, 0},
      {"texte inchangé", u"t"_qs, peSelectEnd, QString(), Qt::Key_Escape, true, QString(), u"avant"_qs, 0, 0},
      {"zone de texte", u"z"_qs, peSelectEnd, u"neuf"_qs, Qt::Key_Escape, true, u"ligneneuf"_qs, u"ligneneuf"_qs, 1, 1},
      {"zone de texte refusée", u"z"_qs, peSelectAll, u"neuf"_qs, Qt::Key_Escape, false, u"neuf"_qs, u"ligne"_qs, 1, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TOvHTMLViewer v;
    v.resize(400, 200);
    ASSERT_TRUE(v.LoadHTMLString(html));
    QString prepare;
    v.OnPrepareEdit = [&](TOvHTMLViewer&, THtmlInLine*, const QString& texte, TypePrepareEdit& preparation) {
      prepare = texte;
      preparation = c.preparation;
    };
    int demandes = 0;
    v.OnCanEdit = [&](TOvHTMLViewer&, THtmlInLine*, bool& accepter, const QString& texte) {
      ++demandes;
      EXPECT_EQ(texte, c.propose);
      accepter = c.accepter;
    };
    int changements = 0;
    v.OnInlineChanged = [&](TOvHTMLViewer&, THtmlInLine*) { ++changements; };
    THtmlInLine* saisie = SaisieParId(v, c.id);
    ASSERT_TRUE(saisie);
    CliquerVisionneuse(v, CentreNoeud(v, saisie));
    QWidget* editeur = v.EditeurAffiche();
    ASSERT_TRUE(editeur);
    EXPECT_EQ(v.NoeudEdite(), saisie);
    EXPECT_TRUE(editeur->isVisibleTo(&v));
    EXPECT_EQ(prepare, c.id == u"t"_qs ? u"avant"_qs : u"ligne"_qs);
    if (auto* ligne = qobject_cast<QLineEdit*>(editeur))
      ligne->insert(c.frappe);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editeur))
      memo->insertPlainText(c.frappe);
    else
      FAIL() << "no text editor";
    Touche(editeur, c.touche);
    EXPECT_EQ(v.EditeurAffiche(), nullptr);
    EXPECT_FALSE(editeur->isVisibleTo(&v));
    saisie = SaisieParId(v, c.id);
    EXPECT_EQ(c.id == u"t"_qs ? saisie->Value() : saisie->ClearText(), c.attendu);
    EXPECT_EQ(demandes, c.demandes);
    EXPECT_EQ(changements, c.changements);
  }
  // Not editable: no editor.
  TOvHTMLViewer v;
  v.resize(400, 200);
  v.SetEditable(false);
  v.LoadHTMLString(html);
  CliquerVisionneuse(v, CentreNoeud(v, SaisieParId(v, u"t"_qs)));
  EXPECT_EQ(v.EditeurAffiche(), nullptr);
}

TEST(VisionneuseHtml, ListeDeChoixEnPlace) {
  TOvHTMLViewer v;
  v.resize(400, 200);
  ASSERT_TRUE(v.LoadHTMLString(u"<p><select id=\"l\"><option>un</option><option>deux</option></select></p>"_qs));
  int changements = 0;
  v.OnInlineChanged = [&](TOvHTMLViewer&, THtmlInLine*) { ++changements; };
  THtmlInLine* liste = SaisieParId(v, u"l"_qs);
  ASSERT_TRUE(liste);
  CliquerVisionneuse(v, CentreNoeud(v, liste));
  auto* choix = qobject_cast<QListWidget*>(v.EditeurAffiche());
  ASSERT_TRUE(choix);
  ASSERT_EQ(choix->count(), 2);
  EXPECT_EQ(choix->item(1)->text(), u"deux"_qs);
  EXPECT_GE(choix->y(), v.RectVue(liste->Rects.front()).bottom()) << "below the list";
  EXPECT_TRUE(v.viewport()->rect().contains(choix->geometry()));
  Q_EMIT choix->itemClicked(choix->item(1));
  EXPECT_EQ(v.EditeurAffiche(), nullptr);
  EXPECT_EQ(SaisieParId(v, u"l"_qs)->ClearText(), u"deux"_qs);
  EXPECT_EQ(changements, 0) << "a choice list reports no change";
}

TEST(VisionneuseHtml, GlisserSelectionneUnClicEfface) {
  const auto pressePapiers = std::make_shared<TPressePapiersEssai>();
  TOvClipboard::FixerSource(pressePapiers);
  struct Retour {
    ~Retour() { TOvClipboard::FixerSource(nullptr); }
  } retour;
  TOvHTMLViewer v;
  v.resize(400, 200);
  ASSERT_TRUE(v.LoadHTMLString(u"<p>un deux trois</p><p>quatre cinq</p>"_qs));
  const auto texte = [&v](const QString& contenu) {
    return NoeudVisionneuse(v, [&contenu](const THtmlContent* n) {
      return THtmlDocument::TestInLineType(n, {hiText}) && static_cast<const THtmlInLine*>(n)->ClearText() == contenu;
    });
  };
  const THtmlContent* premier = texte(u"un deux trois"_qs);
  const THtmlContent* second = texte(u"quatre cinq"_qs);
  ASSERT_TRUE(premier && second);
  ASSERT_GE(premier->Rects.size(), 3u) << "one rectangle per word";
  // From the middle of "deux" to the middle of "quatre": across the lines.
  const QPoint debut = v.RectVue(premier->Rects[1]).center();
  const QPoint fin = v.RectVue(second->Rects[0]).center();
  CliquerVisionneuse(v, debut, fin - debut);
  const QString selection = v.GetSelectedText();
  EXPECT_TRUE(selection.startsWith(u"deux"_qs)) << selection.toStdString();
  EXPECT_FALSE(selection.contains(u"un"_qs));
  EXPECT_FALSE(selection.contains(u"cinq"_qs));
  EXPECT_EQ(selection.count(u"\r\n"_qs), 1);
  EXPECT_EQ(selection.simplified(), u"deux trois quatre"_qs);
  ASSERT_EQ(v.Selection().Count(), 3u);
  EXPECT_LT(v.Selection()[1].FTxtRect.top(), v.Selection()[2].FTxtRect.top()) << "sorted by top";
  Touche(&v, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(pressePapiers->Texte(), selection);
  // The selection painted over the words, in the selection colour.
  const QImage avec = v.viewport()->grab().toImage();
  v.ClearSelection();
  const QImage sans = v.viewport()->grab().toImage();
  EXPECT_NE(avec.pixel(debut), sans.pixel(debut));
  // A drag shorter than the double-click distance is a click: nothing stays selected.
  CliquerVisionneuse(v, debut, fin - debut);
  ASSERT_FALSE(v.GetSelectedText().isEmpty());
  const int court = std::max(QGuiApplication::styleHints()->mouseDoubleClickDistance() - 1, 1);
  CliquerVisionneuse(v, v.RectVue(premier->Rects[0]).center(), QPoint(court, 0));
  EXPECT_EQ(v.GetSelectedText(), QString());
  // Without SelectText a drag selects nothing.
  v.SetSelectText(false);
  CliquerVisionneuse(v, debut, fin - debut);
  EXPECT_EQ(v.GetSelectedText(), QString());
}

TEST(VisionneuseHtml, EvenementsDesNoeudsSousLePointeur) {
  TOvHTMLViewer v;
  v.resize(400, 200);
  ASSERT_TRUE(
      v.LoadHTMLString(u"<p><span id=\"a\" onmouseover=\"entrer\" onmouseout=\"sortir\" "
                       "onclick=\"cliquer\">zone</span></p><p id=\"loin\">ailleurs</p>"_qs));
  QStringList vus;
  v.NodeOnMouseOver = [&](TOvHTMLViewer&, Qt::KeyboardModifiers, const QString& procedure, const THtmlContent* noeud,
                          TypeNodeOverEffects& effet) {
    vus.append(u"over "_qs + procedure + u' ' + noeud->Id);
    effet = noeSelection | noeEncadre;
  };
  v.NodeOnMouseOut = [&](TOvHTMLViewer&, Qt::KeyboardModifiers, const QString& procedure, const THtmlContent* noeud) {
    vus.append(u"out "_qs + procedure + u' ' + noeud->Id);
  };
  v.NodeOnMouseClick = [&](TOvHTMLViewer&, Qt::KeyboardModifiers, const QString& procedure, const THtmlContent* noeud) {
    vus.append(u"click "_qs + procedure + u' ' + noeud->Id);
  };
  int mouvements = 0;
  bool spanSousLePointeur = false;
  v.OnHitTestMove = [&](TOvHTMLViewer&, Qt::KeyboardModifiers, const std::vector<const THtmlBlock*>& blocs,
                        const std::vector<const THtmlInLine*>& inlines) {
    ++mouvements;
    EXPECT_FALSE(blocs.empty());
    spanSousLePointeur =
        std::any_of(inlines.begin(), inlines.end(), [](const THtmlInLine* n) { return n->Id == u"a"_qs; });
  };
  v.NodeOnCustomCursor = [](TOvHTMLViewer&, Qt::CursorShape propose, const std::vector<const THtmlBlock*>&,
                            const std::vector<const THtmlInLine*>& inlines) {
    return inlines.empty() ? propose : Qt::WaitCursor;
  };
  const THtmlContent* zone = NoeudVisionneuse(v, [](const THtmlContent* n) {
    return THtmlDocument::TestInLineType(n, {hiText}) && n->Parent() && n->Parent()->Id == u"a"_qs;
  });
  const THtmlContent* loin = NoeudVisionneuse(v, [](const THtmlContent* n) {
    return THtmlDocument::TestInLineType(n, {hiText}) && n->Parent() && n->Parent()->Id == u"loin"_qs;
  });
  ASSERT_TRUE(zone && loin);
  const QImage avant = v.viewport()->grab().toImage();
  Survoler(v, CentreNoeud(v, zone));
  EXPECT_TRUE(spanSousLePointeur);
  EXPECT_EQ(v.viewport()->cursor().shape(), Qt::WaitCursor);
  // The effect asked for: the node framed and filled.
  const QImage survol = v.viewport()->grab().toImage();
  const QRect cadre = v.RectVue(zone->Parent()->ZoneRect()).adjusted(-3, -3, 2, 2);
  EXPECT_NE(survol.pixel(cadre.topLeft() + QPoint(1, 1)), avant.pixel(cadre.topLeft() + QPoint(1, 1)));
  // The same node again: nothing more.
  Survoler(v, CentreNoeud(v, zone) + QPoint(1, 0));
  Survoler(v, CentreNoeud(v, loin));
  EXPECT_FALSE(spanSousLePointeur);
  QString souris;
  v.OnMouseDown = [&souris](TOvHTMLViewer&, QMouseEvent*) { souris += u'D'; };
  v.OnMouseMove = [&souris](TOvHTMLViewer&, QMouseEvent*) { souris += u'M'; };
  v.OnMouseUp = [&souris](TOvHTMLViewer&, QMouseEvent*) { souris += u'U'; };
  v.OnClick = [&souris](TOvHTMLViewer&, QMouseEvent*) { souris += u'C'; };
  CliquerVisionneuse(v, CentreNoeud(v, zone));
  EXPECT_EQ(vus, (QStringList{u"over entrer a"_qs, u"out sortir a"_qs, u"click cliquer a"_qs}));
  // A long drag is no click.
  CliquerVisionneuse(v, CentreNoeud(v, zone), QPoint(60, 0));
  EXPECT_EQ(souris, u"DCUDMU"_qs);
  EXPECT_GE(mouvements, 3);
}

TEST(VisionneuseHtml, TexteDuDocument) {
  struct Cas {
    const char* nom;
    QString html;
    QString texte;
  };
  const Cas cas[] = {
      {"paragraphes", u"<p>un <b>deux</b></p><p>trois</p>"_qs, u"un deux\ntrois"_qs},
      {"saut de ligne", u"<p>un<br>deux</p>"_qs, u"un\ndeux"_qs},
      {"ligne vide entre deux blocs", u"<div>un</div><br /><div>deux</div>"_qs, u"un\n\ndeux"_qs},
      {"vide", QString(), QString()},
  };
  for (const Cas& c : cas) {
    TOvHTMLViewer v;
    v.LoadHTMLString(c.html);
    EXPECT_EQ(v.Texte(), c.texte) << c.nom;
  }
}

// A new font or a forced size parses the document again: the hovered and
// edited nodes of the old tree are forgotten, never touched again.
TEST(VisionneuseHtml, UneNouvelleAnalyseOublieLesNoeuds) {
  const QString html =
      u"<p><span id=\"s\" onmouseout=\"sortir\">zone</span></p><p><input type=\"text\" id=\"t\" "
      "value=\"avant\" size=\"20\"></p>"_qs;
  for (const bool police : {true, false}) {
    SCOPED_TRACE(police ? "police" : "taille forcée");
    TOvHTMLViewer v;
    v.resize(400, 200);
    ASSERT_TRUE(v.LoadHTMLString(html));
    QStringList sorties;
    v.NodeOnMouseOut = [&](TOvHTMLViewer&, Qt::KeyboardModifiers, const QString& procedure, const THtmlContent*) {
      sorties.append(procedure);
    };
    const THtmlContent* zone = NoeudVisionneuse(v, [](const THtmlContent* n) { return n->Id == u"s"_qs; });
    ASSERT_TRUE(zone);
    Survoler(v, CentreNoeud(v, zone->ChildNodes().front().get()));
    Survoler(v, CentreNoeud(v, SaisieParId(v, u"t"_qs)));
    EXPECT_EQ(sorties, QStringList{u"sortir"_qs});
    Survoler(v, CentreNoeud(v, zone->ChildNodes().front().get()));
    CliquerVisionneuse(v, CentreNoeud(v, SaisieParId(v, u"t"_qs)));
    ASSERT_TRUE(v.EditeurAffiche());
    if (police) {
      QFont grande = v.font();
      grande.setPointSize(grande.pointSize() + 6);
      v.setFont(grande);
    } else {
      v.SetHTMLFontSize(false);
    }
    EXPECT_EQ(v.EditeurAffiche(), nullptr);
    // The node left is gone: no call for it.
    Survoler(v, QPoint(v.width() - 5, v.height() - 5));
    EXPECT_EQ(sorties, QStringList{u"sortir"_qs});
    THtmlInLine* saisie = SaisieParId(v, u"t"_qs);
    ASSERT_TRUE(saisie);
    Survoler(v, CentreNoeud(v, saisie));
    EXPECT_TRUE(saisie->Over);
    CliquerVisionneuse(v, CentreNoeud(v, saisie));
    EXPECT_EQ(v.NoeudEdite(), saisie);
  }
}

// Scrolled anywhere, down or back up, the viewer shows the pixels of the
// whole document painted at once at the same width.
TEST(VisionneuseHtml, DefileCommeLeDocumentEntier) {
  QString html = u"<table border=\"1\">"_qs;
  for (int i = 0; i < 150; ++i) html += u"<tr><td>Ligne %1</td><td><b>Lundi</b> &amp; mardi</td></tr>"_qs.arg(i);
  html += u"</table>"_qs;
  for (int i = 0; i < 200; ++i) html += u"<p>Cours n°%1 : <span style=\"color: Red\">salle</span> B</p>"_qs.arg(i);
  TOvHTMLViewer v;
  v.resize(300, 200);
  ASSERT_TRUE(v.LoadHTMLString(html));
  QScrollBar* barre = v.verticalScrollBar();
  ASSERT_GT(barre->maximum(), 2 * 4096) << "longer than two bands";
  const int largeur = v.width() - v.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &v);
  TOvHTMLViewer entier;
  entier.SetRemoveScroll(true);
  entier.resize(largeur, 200);
  entier.LoadHTMLString(html);
  entier.resize(largeur, barre->maximum() + 200);
  entier.SizeToDocument(0);
  const QImage reference = entier.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(reference.height(), barre->maximum() + 200);
  for (const int position : {0, 150, 4000, 9000, barre->maximum(), 3000, 20}) {
    SCOPED_TRACE(position);
    barre->setValue(position);
    const QImage vue = v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(vue.copy(0, 0, largeur, 200), reference.copy(0, position, largeur, 200));
  }
}

TEST(VisionneuseHtml, ModesDeDefilementDuDimensionnement) {
  struct Cas {
    const char* nom;
    int32_t mode;
    int attendu;  // -1: the end
  };
  const Cas cas[] = {{"au début", 0, 0}, {"à la fin", 1, -1}, {"position gardée", 2, 37}, {"autre valeur", -5, 37}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TOvHTMLViewer v;
    v.SetMaxSize(300, 100);
    ASSERT_TRUE(v.LoadHTMLString(LongDocument()));
    QScrollBar* barre = v.verticalScrollBar();
    barre->setValue(37);
    v.SizeToDocument(c.mode);
    EXPECT_EQ(barre->value(), c.attendu < 0 ? barre->maximum() : c.attendu);
  }
}

TEST(VisionneuseHtml, PageSuivanteEtFinDeDefilementAnnoncee) {
  TOvHTMLViewer v;
  v.SetMaxSize(300, 100);
  ASSERT_TRUE(v.LoadHTMLString(LongDocument()));
  int annonces = 0;
  v.OnPostScroll = [&annonces](TOvHTMLViewer&) { ++annonces; };
  Touche(&v, Qt::Key_PageDown);
  Touche(&v, Qt::Key_Down);
  EXPECT_EQ(v.verticalScrollBar()->value(), v.height() + 10) << "a page is the client height";
  EXPECT_EQ(annonces, 0) << "500 ms after the last scroll";
  for (int i = 0; i < 200 && annonces == 0; ++i) {
    QThread::msleep(5);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(annonces, 1);
  // Without a scroll bar the keys scroll nothing.
  v.SetRemoveScroll(true);
  Touche(&v, Qt::Key_End);
  EXPECT_EQ(v.verticalScrollBar()->value(), 0);
}

TEST(VisionneuseHtml, RectangleDuContenuCalcule) {
  TOvHTMLViewer v;
  v.resize(400, 200);
  ASSERT_TRUE(v.LoadHTMLString(LongDocument()));
  const int barre = v.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &v);
  QRect rectangle;
  const THtmlDocument* vu = nullptr;
  const QRect etroit = v.CalcContentRect(rectangle, 200, [&vu](THtmlDocument* d) { vu = d; });
  EXPECT_EQ(etroit, rectangle);
  EXPECT_EQ(vu, v.Document());
  EXPECT_LE(etroit.width(), 200 - barre);
  const QRect large = v.CalcContentRect(rectangle, 400);
  EXPECT_GT(etroit.height(), large.height()) << "a narrower width takes more lines";
  EXPECT_EQ(etroit.height(), static_cast<int>(v.TailleDocument(200 - barre).height()));
}

// A roll-over link is underlined only under the pointer, with the link
// cursor; an editable input under the pointer is marked Over.
TEST(VisionneuseHtml, SurvolDUnLienEtDUneSaisie) {
  TOvHTMLViewer v;
  v.resize(400, 200);
  v.SetCursorEdit(Qt::CrossCursor);
  ASSERT_TRUE(v.LoadHTMLString(
      u"<p><a href=\"https://exemple.fr/\" class=\"over\">un lien</a></p><p><input type=\"text\" id=\"t\" "
      "value=\"x\" size=\"10\"></p><p>loin</p>"_qs));
  const THtmlContent* lien = NoeudVisionneuse(
      v, [](const THtmlContent* n) { return THtmlDocument::TestInLineType(n, {hiText}) && !n->URL.isEmpty(); });
  ASSERT_TRUE(lien);
  const QRect texte = v.RectVue(lien->Rects.front());
  const auto ligneDuBas = [&v, &texte] {
    const QImage image = v.viewport()->grab().toImage();
    QList<QRgb> ligne;
    for (int x = texte.left(); x <= texte.right(); ++x) ligne.append(image.pixel(x, texte.bottom() - 1));
    return ligne;
  };
  const QList<QRgb> avant = ligneDuBas();
  Survoler(v, texte.center());
  EXPECT_EQ(v.viewport()->cursor().shape(), Qt::CrossCursor);
  EXPECT_NE(ligneDuBas(), avant) << "underlined under the pointer";
  THtmlInLine* saisie = SaisieParId(v, u"t"_qs);
  Survoler(v, CentreNoeud(v, saisie));
  EXPECT_EQ(ligneDuBas(), avant) << "no longer under the pointer";
  EXPECT_TRUE(saisie->Over);
  EXPECT_EQ(v.viewport()->cursor().shape(), Qt::CrossCursor);
  const THtmlContent* loin = NoeudVisionneuse(v, [](const THtmlContent* n) {
    return THtmlDocument::TestInLineType(n, {hiText}) && static_cast<const THtmlInLine*>(n)->ClearText() == u"loin"_qs;
  });
  Survoler(v, CentreNoeud(v, loin));
  EXPECT_FALSE(saisie->Over);
  EXPECT_EQ(v.viewport()->cursor().shape(), Qt::IBeamCursor);
}

}  // namespace
}  // namespace orvane
