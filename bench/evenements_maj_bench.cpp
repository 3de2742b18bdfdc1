// The update service's journal of 10^4 entries read as the journal view
// reads it (the text parsed, every entry's event rebuilt from its
// attributes and its text formatted), against parsing the same text with
// libxml2 alone and walking every element and attribute.
#include "bench/paire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/exception_dom.h"
#include "update/evenements_maj.h"
#include "update/journal_svc_maj.h"

#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// The journal's text: entries of eight classes in turn, each with its
// attributes and plain message.
QString Journal(int64_t entrees) {
  // One builder per event class, picked by the entry number modulo 8. Entry 10 goes to builder 2
  // and becomes a TEvenementRelServNT for ServeurDonnees10.
  const std::vector<std::function<IPtr<IEvenementJournal>(int64_t)>> evenements = {
      [](int64_t i) {
        IPtr<TEvenementNouvelleVersion> e = Creer<TEvenementNouvelleVersion>();
        e->FProduit = u"Orvane Administration"_qs;
        e->FVersion = u"2024.1.%1"_qs.arg(i);
        // Converted to the common interface pointer, so that builders of different classes fit the
        // vector's single function type.
        return IPtr<IEvenementJournal>(e);
      },
      [](int64_t i) {
        IPtr<TEvenementChangOpt> e = Creer<TEvenementChangOpt>();
        e->FProduit = u"Orvane Administration"_qs;
        e->FMajAuto = true;
        e->FHeureFixe = i % 2 == 0;
        // The modulo keeps the value between 0 and 1439: entry 1441 gets 1.
        e->FHoraire = static_cast<uint32_t>(i % 1440);
        return IPtr<IEvenementJournal>(e);
      },
      [](int64_t i) {
        IPtr<TEvenementRelServNT> e = Creer<TEvenementRelServNT>();
        e->FServNT = u"ServeurDonnees%1"_qs.arg(i);
        e->FStatut = SRSW_Echec;
        e->FRaisonArret = static_cast<uint32_t>(i);
        return IPtr<IEvenementJournal>(e);
      },
      [](int64_t i) { return IPtr<IEvenementJournal>(Creer<TEvenementErrConnecWinHttp>(static_cast<int32_t>(i))); },
      [](int64_t i) {
        IPtr<TEvenementDebTel> e = Creer<TEvenementDebTel>();
        e->FProduit = u"Orvane Administration"_qs;
        e->FUrl = u"https://maj.example/telechargement/%1"_qs.arg(i);
        return IPtr<IEvenementJournal>(e);
      },
      [](int64_t i) {
        IPtr<TEvenementPlaceDisponibleInsuffisante> e = Creer<TEvenementPlaceDisponibleInsuffisante>();
        e->FProduit = u"Orvane Administration"_qs;
        e->FPlaceLibre = static_cast<int32_t>(i);
        e->FLecteur = u"D:"_qs;
        return IPtr<IEvenementJournal>(e);
      },
      [](int64_t) { return IPtr<IEvenementJournal>(Creer<TEvenementPertInter>()); },
      [](int64_t i) {
        IPtr<TEvenementTelechargementLangue> e = Creer<TEvenementTelechargementLangue>();
        e->FNatureEvenement = 1;
        e->FCodeHttp = u"404"_qs;
        e->FChaineErreur = u"Introuvable"_qs;
        e->FUrl = u"https://maj.example/langues/%1"_qs.arg(i);
        return IPtr<IEvenementJournal>(e);
      },
  };
  // Builds the ROOT/EVENTS/EVENT nesting that the measured reader selects by path. Renaming an
  // element here means changing that path too.
  TDocumentDom document = TDocumentDom::Creer();
  const TNoeudDom racine = VerifierDom(document.appendChild(document.createElement(u"ROOT"_qs)));
  const TNoeudDom liste = VerifierDom(racine.appendChild(document.createElement(u"EVENTS"_qs)));
  for (int64_t i = 0; i < entrees; ++i) {
    const TNoeudDom entree = VerifierDom(liste.appendChild(document.createElement(u"EVENT"_qs)));
    const IPtr<IEvenementJournal> e = evenements[static_cast<size_t>(i) % evenements.size()](i);
    // The event's attributes and its MESSAGE child go into the same EVENT node, both from the same
    // object, so the stored text agrees with the attributes.
    TFSSerialisationXml::SerialiserDansXml(entree, e.get());
    const TNoeudDom message = VerifierDom(entree.appendChild(document.createElement(u"MESSAGE"_qs)));
    VerifierDom(message.appendChild(document.createTextNode(e->TexteEvenement())));
  }
  // Only the text leaves the function, so the readers have to parse everything again.
  return document.xml();
}

void BM_LectureJournal(benchmark::State& etat) {
  // Both declarations come before Journal, which already serialises events, and before the reading
  // that rebuilds them.
  DeclarerMetaInfosFormats();
  DeclarerEvenementsSvcMaj();
  // Built once outside the pair, so writing the journal is not part of either time.
  const QString texte = Journal(etat.range(0));
  bench::MesurerPaire(
      etat,
      [&] {
        // Parsed afresh in each run, as the libxml2 side does, so both times include building and
        // freeing a tree.
        const TDocumentDom document = DocumentJournalSvcMaj(texte);
        TListeNoeudsDom entrees;
        document.selectNodes(u"/ROOT/EVENTS/EVENT"_qs, entrees);
        // Adding up the text lengths makes the result depend on every rebuilt event, so none of
        // the formatting can be dropped as unused.
        qsizetype longueur = 0;
        for (const TNoeudDom& entree : entrees)
          longueur +=
              As<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(entree))->TexteEvenement().size();
        benchmark::DoNotOptimize(longueur);
      },
      [&] {
        // The text is a UTF-16 QString and libxml2 is given bytes, so the conversion counts in the
        // anchor's time.
        const QByteArray octets = texte.toUtf8();
        // NONET forbids network access while parsing. NOBLANKS leaves out whitespace-only text
        // nodes, which would add nodes to step over.
        xmlDocPtr document = xmlReadMemory(octets.constData(), static_cast<int>(octets.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        size_t longueur = 0;
        // An explicit stack replaces recursion. The last child is visited first, which does not
        // matter because the lengths are only summed.
        std::vector<xmlNodePtr> pile = {xmlDocGetRootElement(document)};
        while (!pile.empty()) {
          const xmlNodePtr noeud = pile.back();
          pile.pop_back();
          for (xmlAttrPtr a = noeud->properties; a; a = a->next) {
            // xmlNodeGetContent returns an allocated copy that the caller must release with
            // xmlFree. The cast works because libxml2's attributes and nodes begin with the same
            // fields.
            xmlChar* valeur = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
            longueur += static_cast<size_t>(xmlStrlen(valeur));
            xmlFree(valeur);
          }
          // Text nodes are passed over, since only elements carry attributes. The MESSAGE text is
          // therefore parsed but not added to the length.
          for (xmlNodePtr enfant = noeud->children; enfant; enfant = enfant->next)
            if (enfant->type == XML_ELEMENT_NODE) pile.push_back(enfant);
        }
        benchmark::DoNotOptimize(longueur);
        // The nodes belong to the document, so it is freed only once the walk is over.
        xmlFreeDoc(document);
      });
}
BENCHMARK(BM_LectureJournal)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
