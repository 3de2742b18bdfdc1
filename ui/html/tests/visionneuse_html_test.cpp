#include "ui/html/visionneuse_html.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_debug.h"
#include "ui/html/debogueurs_html.h"
#include "application/parametres/options_orvane.h"
#include "platform/lancement_processus.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace orvane {
namespace {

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

// The names of the pictures laid out in the viewer's document.
QStringList ImagesDuDocument(QTextDocument* document) {
  QStringList noms;
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) noms.append(it.fragment().charFormat().toImageFormat().name());
  return noms;
}

TEST(VisionneuseHtml, LeCacheEnregistreDonneLImage) {
  TOvHTMLViewer sansCache;
  sansCache.SetTexteHTML(u"a <img resourceid=\"CocheVerte\"/> b"_qs);
  EXPECT_EQ(sansCache.toPlainText(), u"a X b"_qs);

  const IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, cache);
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  } retrait;
  TOvHTMLViewer v;
  v.SetTexteHTML(cache->HTMLImage(u"CocheVerte"_qs, QMargins(), QString(), QString()));
  ASSERT_EQ(ImagesDuDocument(v.document()), QStringList{u"resourceid:CocheVerte"_qs});
  // The picture laid out is the cached one.
  const QVariant image = v.loadResource(QTextDocument::ImageResource, QUrl(u"resourceid:CocheVerte"_qs));
  ASSERT_TRUE(image.canConvert<QImage>());
  EXPECT_EQ(image.value<QImage>(), cache->Image(u"CocheVerte"_qs)->Image());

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
  for (const QString& nom : ImagesDuDocument(v.document()))
    EXPECT_FALSE(nom.contains(u"x.png"_qs)) << nom.toStdString();
  EXPECT_FALSE(v.loadResource(QTextDocument::ImageResource, url).isValid());
  EXPECT_FALSE(v.document()->resource(QTextDocument::ImageResource, url).isValid());
  EXPECT_FALSE(v.document()->resource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(feuille)).isValid());
  EXPECT_FALSE(v.document()->resource(QTextDocument::ImageResource, QUrl(u"data:image/png;base64,AAAA"_qs)).isValid());
  // The style sheet was not applied.
  EXPECT_NE(v.document()->begin().charFormat().foreground().color(), QColor(Qt::red));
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
  EXPECT_TRUE(v.toPlainText().endsWith(u"fin"_qs));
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
      {"non éditable", u"https://inerte.exemple.fr/"_qs, false, false},
      {"hôte nu", u"www.exemple.fr/aide"_qs, false, true},
  };
  QStringList vus;
  for (const Cas& c : cas) {
    TOvHTMLViewer v;
    v.SetEditable(c.editable);
    v.OnBeforeBrowse = [&](TOvHTMLViewer&, const QString& lien, bool& executer) {
      vus.append(lien);
      executer = !c.annule;
    };
    v.LoadHTMLString(u"<a href=\"%1\">lien</a>"_qs.arg(c.lien));
    Q_EMIT v.anchorClicked(QUrl(c.lien));
  }
  EXPECT_EQ(vus, (QStringList{u"https://annule.exemple.fr/"_qs, u"file:///etc/passwd"_qs, u"javascript:alert(1)"_qs,
                              u"www.exemple.fr/aide"_qs}));
  // Only the last link reaches the opener, as an http address.
  for (int i = 0; i < 100 && !QFileInfo::exists(ouvert); ++i) QThread::msleep(100);
  QThread::msleep(200);
  QFile resultat(ouvert);
  ASSERT_TRUE(resultat.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(resultat.readAll()), u"http://www.exemple.fr/aide\n"_qs);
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
  const QRgb rouge = qRgb(255, 0, 0), vert = qRgb(0, 255, 0);
  EXPECT_EQ(compter(rouge), 0);
  EXPECT_EQ(compter(vert), 0);
  const QList<QAction*> actions = v.MenuContextuel()->actions();
  actions[0]->setChecked(true);
  EXPECT_GT(compter(rouge), 100) << "two block frames";
  EXPECT_EQ(compter(vert), 0);
  actions[0]->setChecked(false);
  actions[1]->setChecked(true);
  EXPECT_EQ(compter(rouge), 0);
  EXPECT_GT(compter(vert), 40) << "three runs framed";
}

TEST(VisionneuseHtml, BulleDuTitreSousLePointeur) {
  TOvHTMLViewer v;
  v.resize(300, 100);
  v.LoadHTMLString(u"<p><span title=\"le titre\">survolé</span></p>"_qs);
  v.show();
  QString vue;
  v.OnHint = [&vue](TOvHTMLViewer&, QString& bulle) {
    vue = bulle;
    bulle = u"changée"_qs;
  };
  const QPoint point = v.cursorRect(QTextCursor(v.document()->findBlock(0))).center() + QPoint(4, 0);
  QHelpEvent aide(QEvent::ToolTip, point, v.viewport()->mapToGlobal(point));
  QCoreApplication::sendEvent(v.viewport(), &aide);
  EXPECT_EQ(vue, u"le titre"_qs);
  QHelpEvent ailleurs(QEvent::ToolTip, QPoint(290, 90), v.viewport()->mapToGlobal(QPoint(290, 90)));
  QCoreApplication::sendEvent(v.viewport(), &ailleurs);
  EXPECT_EQ(vue, QString());
}

}  // namespace
}  // namespace orvane
