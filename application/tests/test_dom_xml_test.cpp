/*
 * Checks the self-test of the XML library from both sides: the real steps must pass on the
 * installed library, and a broken step must end in an exception whose message carries that step's
 * code. A double overrides the virtual steps and runs a replacement where a case has set one,
 * otherwise the real step, so Executer runs normally up to the step under test. Each row of the
 * table sets one replacement and names the code expected.
 */
#include "application/demarrage/test_dom_xml.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

// The self-test with one step replaced.
class TTestDomXmlDouble : public TTestDomXml {
 public:
  std::function<TDocumentDom()> Creation;
  std::function<QByteArray(const TDocumentDom&)> Sauvegarde;
  std::function<bool()> Declaration;
  std::function<bool(const QString& xpath, TNoeudDom& noeud)> Selection;
  std::function<TAttributsDom()> ListeAttributs;

 protected:
  TDocumentDom CreerDocument() override { return Creation ? Creation() : TTestDomXml::CreerDocument(); }
  QByteArray Sauver(const TDocumentDom& d) override { return Sauvegarde ? Sauvegarde(d) : TTestDomXml::Sauver(d); }
  bool DeclarerEspacesDeNoms(const TDocumentDom& d, const QString& declarations) override {
    return Declaration ? Declaration() : TTestDomXml::DeclarerEspacesDeNoms(d, declarations);
  }
  bool Selectionner(const TDocumentDom& d, const QString& xpath, TNoeudDom& noeud) override {
    // A replacement that returns false has declined this expression, so the real selection still
    // runs.
    if (Selection && Selection(xpath, noeud)) return true;
    return TTestDomXml::Selectionner(d, xpath, noeud);
  }
  TAttributsDom Attributs(const TNoeudDom& noeud) override {
    return ListeAttributs ? ListeAttributs() : TTestDomXml::Attributs(noeud);
  }
};

// Tests compare this text whole, so the wording, the \r\n breaks and the number must all match;
// code 2 has to end in "Code = 2".
QString Message(int code) {
  return u"La bibliothèque XML (libxml2) est introuvable ou trop ancienne.\r\nVeuillez mettre à jour les paquets du "
         "système, ou téléchargez une version plus récente de libxml2 depuis "
         "https://gitlab.gnome.org/GNOME/libxml2.\r\nCode = "_qs +
         QString::number(code);
}

// A selection that answers the other text for one expression.
std::function<bool(const QString&, TNoeudDom&)> MauvaiseValeurPour(const QString& expression) {
  // Captures expression by value: the lambda runs later, when the caller's temporary string is
  // gone.
  return [expression](const QString& xpath, TNoeudDom& noeud) {
    if (xpath != expression) return false;
    noeud = TDocumentDom::Creer().createTextNode(u"autre"_qs);
    return true;
  };
}

TEST(TestDomXml, LaBibliothequeDuSystemePasse) { EXPECT_NO_THROW(TTestDomXml().Executer()); }

TEST(TestDomXml, ChaqueEtapeEnEchecDonneSonCode) {
  struct Cas {
    const char* nom;
    std::function<void(TTestDomXmlDouble&)> preparer;
    int code;
  };
  // The five bytes "<?xml" begin like a header and still give 1, so a good start is not enough;
  // "<racine/>" is longer but has no header. The row for code 3 relies on the first selection
  // passing for real.
  const std::vector<Cas> cas = {
      {"création", [](TTestDomXmlDouble& d) { d.Creation = []() -> TDocumentDom { throw Exception(u"x"_qs); }; }, 0},
      {"sauvegarde qui lève",
       [](TTestDomXmlDouble& d) {
         d.Sauvegarde = [](const TDocumentDom&) -> QByteArray { throw EWriteError(u"x"_qs); };
       },
       0},
      {"sauvegarde vide", [](TTestDomXmlDouble& d) { d.Sauvegarde = [](const TDocumentDom&) { return QByteArray(); }; },
       1},
      {"cinq octets",
       [](TTestDomXmlDouble& d) { d.Sauvegarde = [](const TDocumentDom&) { return QByteArray("<?xml"); }; }, 1},
      {"sans entête",
       [](TTestDomXmlDouble& d) { d.Sauvegarde = [](const TDocumentDom&) { return QByteArray("<racine/>"); }; }, 1},
      {"espaces de noms refusés", [](TTestDomXmlDouble& d) { d.Declaration = [] { return false; }; }, 2},
      {"première sélection",
       [](TTestDomXmlDouble& d) { d.Selection = MauvaiseValeurPour(u"//truc:element/text()"_qs); }, 2},
      {"seconde sélection",
       [](TTestDomXmlDouble& d) { d.Selection = MauvaiseValeurPour(u"//*[name()='element']/text()"_qs); }, 3},
      {"liste d'attributs", [](TTestDomXmlDouble& d) { d.ListeAttributs = [] { return TAttributsDom(); }; }, 4},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh double per row keeps one row's replacement out of the next.
    TTestDomXmlDouble test;
    c.preparer(test);
    try {
      test.Executer();
      ADD_FAILURE() << "aucune exception";
    } catch (const Exception& e) {
      // For the rows that throw "x", this also proves that Executer replaces the step's own
      // message with the coded one.
      EXPECT_EQ(e.Message(), Message(c.code));
    }
  }
}

}  // namespace
}  // namespace orvane
