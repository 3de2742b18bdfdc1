// 500 identity cards read as the restore listing reads them (each card
// parsed, its fields and counts read, its row filled and inserted in the
// sorted article table), against libxml2 parsing the same 500 documents and
// reading the same elements with XPath.
#include "bench/paire.h"
#include "timetable/affichage_restauration_base.h"
#include "timetable/carte_identite.h"
#include "timetable/infos_affichage_restauration_base.h"

#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <vector>

namespace orvane {
namespace {

// Writes a batch of made-up cards out as XML, then times two readers over the same texts. Cartes
// fills each card from its index alone, so every run reads identical data; the write dates step by
// 37 days modulo 700, card 18 getting day 666 and card 19 day 3, and so do not arrive in order.
// BM_LectureCartes prepares the texts, their UTF-8 copies and the XPath paths before it calls
// bench::MesurerPaire, which leaves only the reading to the two lambdas.
std::vector<QString> Cartes(int64_t nombre) {
  std::vector<QString> cartes;
  for (int64_t i = 0; i < nombre; ++i) {
    IPtr<TCarteIdentiteKel> carte(Creer<TCarteIdentiteKel>(true, true));
    carte->SetDateConstruction(EncodeDate(2020, 1, 1) + static_cast<double>(i % 300));
    carte->SetDateEcriture(EncodeDate(2023, 1, 1) + static_cast<double>((i * 37) % 700) + 0.25);
    carte->SetNomBaseOriginal(u"Lycée %1"_qs.arg(i));
    carte->SetReferenceClient(u"REF-%1"_qs.arg(i));
    for (int32_t c = 0; c < kNombreComptesCarteIdentite; ++c)
      carte->SetCompte(static_cast<TypeCompteCarteIdentite>(c), static_cast<int32_t>((i + 1) * (c + 3)));
    cartes.push_back(carte->EnTexteXml());
  }
  return cartes;
}

void BM_LectureCartes(benchmark::State& etat) {
  const std::vector<QString> cartes = Cartes(etat.range(0));
  std::vector<QByteArray> octets;
  for (const QString& c : cartes) octets.push_back(c.toUtf8());
  std::vector<const char*> chemins = {"/CARTEIDENTITE/VERSION", "/CARTEIDENTITE/DATECONSTRUCTION",
                                      "/CARTEIDENTITE/DATEECRITURE", "/CARTEIDENTITE/NOMBASEORIGINAL",
                                      "/CARTEIDENTITE/REFERENCECLIENT"};
  // Owns the bytes that chemins points into, so it has to outlive the XPath lambda.
  std::vector<QByteArray> comptes;
  for (int32_t c = 0; c < kNombreComptesCarteIdentite; ++c)
    comptes.push_back("/CARTEIDENTITE/" + ElementCompteCarteIdentite(static_cast<TypeCompteCarteIdentite>(c)).toUtf8());
  for (const QByteArray& c : comptes) chemins.push_back(c.constData());
  bench::MesurerPaire(
      etat,
      [&] {
        TAffichageRestaurationBase* table = Creer<TAffichageRestaurationBase>();
        uint32_t numero = 2;
        for (const QString& carte : cartes) {
          TypeAffichageRestaurationBase ligne;
          ligne.NumeroOrdre = numero++;
          // The increment has already run: the first row has order number 2 and names
          // Lycee_3.sauv.
          ligne.StrNomFichierComplet = u"C:\\Sauvegardes\\Lycee_%1.sauv"_qs.arg(numero);
          ligne.StrCarteIdentite = carte;
          // Needs the card's text already in the row, since nothing else set there carries the
          // counts.
          RemplirCompteursCarteIdentite(ligne);
          table->AjouterLigne(ligne);
        }
        benchmark::DoNotOptimize(table->NombreArticles());
        // Freed within the pass, so each pass starts from an empty table and pays for releasing
        // its rows.
        table->Free();
      },
      [&] {
        size_t longueur = 0;
        for (const QByteArray& o : octets) {
          xmlDocPtr document = xmlReadMemory(o.constData(), static_cast<int>(o.size()), nullptr, nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOBLANKS);
          xmlXPathContextPtr contexte = xmlXPathNewContext(document);
          for (const char* chemin : chemins) {
            xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(chemin), contexte);
            // A path that matches nothing adds no length, and only the first match is read.
            if (r && r->nodesetval && r->nodesetval->nodeNr > 0) {
              xmlChar* texte = xmlNodeGetContent(r->nodesetval->nodeTab[0]);
              // xmlNodeGetContent returns an allocated copy, which xmlFree must release; summing
              // the lengths gives the pass a result to keep.
              longueur += static_cast<size_t>(xmlStrlen(texte));
              xmlFree(texte);
            }
            xmlXPathFreeObject(r);
          }
          xmlXPathFreeContext(contexte);
          xmlFreeDoc(document);
        }
        benchmark::DoNotOptimize(longueur);
      });
}
BENCHMARK(BM_LectureCartes)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
