#pragma once

#include "SkerrowKit/Features/Assistant/QuickCalc.h"

#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace skerrow::QuickCalc {

/// A parsed expression. Its nodes are kept in a flat list where every node comes after its operands, so it is
/// evaluated in one pass and dropped without recursion, however deep a chain of operators it holds.
class Expression {
public:
    struct Node {
        enum class Type { number, negate, percent, sqrt, binary, pi };
        Type type = Type::number;
        double number = 0;
        char op = 0;
        /// Indices of earlier nodes: the operand (or left operand) and the right operand.
        std::size_t left = 0, right = 0;
    };

    /// One expression over all the tokens; nothing on a syntax error, leftover tokens or nesting deeper than
    /// `maxDepth`.
    static std::optional<Expression> parse(std::span<const Token> tokens);

    /// False for a number with only signs or parentheses around it.
    bool isCalculation() const;
    std::variant<double, Failure> compute() const;

    const std::vector<Node>& nodes() const { return m_nodes; }

private:
    std::vector<Node> m_nodes;
    friend class Parser;
};

}  // namespace skerrow::QuickCalc
